// The language picker's rules over a provider's category names: which language groups are
// proposed first, which wait behind "Voir plus de langues", and how a press changes the choice.
import { languageCensus, type LanguageCount } from "../../content/titles";

const PROPOSED_ORDER = ["fr", "en", "de", "it", "es", "pt", "ar"];
const FALLBACK_COUNT = 6;
const MIN_PROPOSED = 2;

export interface LanguageChoices {
  /** Shown at once: proposed and chosen groups. */
  first: LanguageCount[];
  /** Behind "Voir plus de langues ({n})". */
  more: LanguageCount[];
  /** Category names without a language group. */
  unlabelled: number;
  /** No group at all: the picker only says so. */
  none: boolean;
}

export function languageChoices(
  names: Iterable<string>,
  interfaceLanguage: string,
  chosen: readonly string[] | null,
): LanguageChoices {
  const census = languageCensus(names);
  const byLanguage = new Map(census.languages.map((entry) => [entry.language, entry]));
  const order = [interfaceLanguage, ...PROPOSED_ORDER.filter((code) => code !== interfaceLanguage)];
  let proposed = order.filter((code) => byLanguage.has(code));
  if (proposed.length < MIN_PROPOSED)
    proposed = census.languages.slice(0, FALLBACK_COUNT).map((entry) => entry.language);
  const firstCodes = new Set([
    ...proposed,
    ...(chosen ?? []).filter((code) => byLanguage.has(code)),
  ]);
  const inProposedOrder = proposed.filter((code) => firstCodes.has(code));
  const others = census.languages
    .filter((entry) => firstCodes.has(entry.language) && !proposed.includes(entry.language))
    .map((entry) => entry.language);
  const first = [...inProposedOrder, ...others].map((code) => byLanguage.get(code)!);
  const more = census.languages.filter((entry) => !firstCodes.has(entry.language));
  return { first, more, unlabelled: census.unlabelled, none: census.languages.length === 0 };
}

/** Adds or removes a group; an empty choice means every language (null). */
export function toggleLanguage(chosen: readonly string[] | null, code: string): string[] | null {
  const list = chosen ?? [];
  const next = list.includes(code) ? list.filter((item) => item !== code) : [...list, code];
  return next.length === 0 ? null : next;
}

/** The interface language preselected when the provider has categories in it. */
export function preselection(names: Iterable<string>, interfaceLanguage: string): string[] | null {
  return languageCensus(names).languages.some((entry) => entry.language === interfaceLanguage)
    ? [interfaceLanguage]
    : null;
}
