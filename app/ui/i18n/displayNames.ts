import { formatTag } from "./format";
import type { Locale } from "./locales";

/** The one language group that is neither a language nor a region. */
const FORMER_YUGOSLAVIA: Readonly<Record<Locale, string>> = {
  fr: "Ex-Yougoslavie",
  de: "Ex-Jugoslawien",
  en: "Former Yugoslavia",
  it: "Ex Jugoslavia",
};

const namers = new Map<string, Intl.DisplayNames>();

function namer(locale: Locale, type: "language" | "region"): Intl.DisplayNames {
  const key = `${locale}|${type}`;
  let names = namers.get(key);
  if (!names) {
    names = new Intl.DisplayNames(formatTag(locale), { type, fallback: "none" });
    namers.set(key, names);
  }
  return names;
}

/** Upper-cases the first letter by the language's rules ("ébène" → "Ébène"). */
export function capitalise(locale: Locale, text: string): string {
  const first = text.codePointAt(0);
  if (first === undefined) return text;
  const head = String.fromCodePoint(first);
  return head.toLocaleUpperCase(formatTag(locale)) + text.slice(head.length);
}

function nameOrCode(
  locale: Locale,
  type: "language" | "region",
  code: string,
  canonical: string,
): string {
  let name: string | undefined;
  try {
    name = namer(locale, type).of(canonical);
  } catch {
    // A code that is not even well-formed: shown as the code.
  }
  if (!name || name.toLowerCase() === canonical.toLowerCase()) return code.toUpperCase();
  return capitalise(locale, name);
}

/** The interface language's name for a language code ("de" → "Allemand"), else the code in capitals. */
export function languageName(locale: Locale, code: string): string {
  return nameOrCode(locale, "language", code, code.toLowerCase());
}

/** The interface language's name for a region code ("ch" → "Suisse"), else the code in capitals. */
export function regionName(locale: Locale, code: string): string {
  return nameOrCode(locale, "region", code, code.toUpperCase());
}

/**
 * The name of a content-language group read from category names: "x-yu" is the former
 * Yugoslavia, "x-" and a region code the region, anything else a language.
 */
export function languageGroupName(locale: Locale, group: string): string {
  if (group === "x-yu") return FORMER_YUGOSLAVIA[locale];
  if (group.startsWith("x-")) return regionName(locale, group.slice(2));
  return languageName(locale, group);
}
