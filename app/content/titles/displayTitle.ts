import { analyseWith } from "./analyseTitle";
import { BoundedMemo } from "./memo";
import { PROVIDER_PREFIX_CODES } from "./providerPrefixes";
import { sharedScanner } from "./titleScanner";
import { USED } from "./wordFlags";

export type TitleKind = "movie" | "series" | "live";

const CODES = [...PROVIDER_PREFIX_CODES].sort((a, b) => b.length - a.length).join("|");
/** '|NF| ' or 'NETFLIX - ' at the start. */
const LEADING_PROVIDER_CODE = new RegExp(`^\\s*(?:\\|(?:${CODES})\\||(?:${CODES})\\s*[-–|:])\\s*`);
/** ' (NF)' or ' [AMZN]' anywhere in a film or series title. */
const BRACKETED_PROVIDER_CODE = new RegExp(`\\s*[([](?:${CODES})[)\\]]`, "g");

const OPENING_MARKS = "([{«“‘¿¡\"'";
const CLOSING_MARKS = ")]}»”’!?.…\"'";

const MEMO_CAPACITY = 5000;
const liveTitles = new BoundedMemo<string, string>(MEMO_CAPACITY);
const workTitles = new BoundedMemo<string, string>(MEMO_CAPACITY);

function removeProviderCodes(text: string, kind: TitleKind): string {
  let rest = text;
  for (
    let match = LEADING_PROVIDER_CODE.exec(rest);
    match;
    match = LEADING_PROVIDER_CODE.exec(rest)
  ) {
    rest = rest.slice(match[0].length);
  }
  if (kind !== "live" && (rest.includes("(") || rest.includes("["))) {
    rest = rest.replace(BRACKETED_PROVIDER_CODE, "");
  }
  return rest.trim() ? rest : text;
}

function cleanTitle(text: string, kind: TitleKind): string {
  const source = removeProviderCodes(text, kind);
  const scanner = sharedScanner;
  const { lead } = analyseWith(scanner, source);
  if (lead >= scanner.count) return source.trim();

  let start = scanner.starts[lead];
  while (start > 0 && OPENING_MARKS.includes(source[start - 1])) start--;
  let end = source.length;
  if (kind !== "live") {
    let last = scanner.count - 1;
    while (last > lead && scanner.flags[last] & USED) last--;
    end = scanner.ends[last];
    while (end < source.length && CLOSING_MARKS.includes(source[end])) end++;
  }
  const slice = source.slice(start, end).trim();
  return slice ? removeProviderCodes(slice, kind) : source.trim();
}

/**
 * The name to show for an item: provider codes and leading tags removed; for films and
 * series trailing tags and years too ('FR: Le Titre (2019) MULTI 1080p' → 'Le Titre').
 * Case and accents are kept.
 */
export function displayTitle(text: string, kind: TitleKind): string {
  const memo = kind === "live" ? liveTitles : workTitles;
  return memo.get(text) ?? memo.set(text, cleanTitle(text, kind));
}
