import { findTitleWords } from "./analyseTitle";
import { BoundedMemo } from "./memo";
import { PROVIDER_PREFIX_CODES } from "./providerPrefixes";
import { sharedScanner } from "./titleScanner";
import { USED } from "./wordFlags";

export type TitleKind = "movie" | "series" | "live";

const PROVIDER_CODES: ReadonlySet<string> = new Set(PROVIDER_PREFIX_CODES);

const codesOf = (marks: string) => new Set([...marks].map((mark) => mark.charCodeAt(0)));
const OPENING_MARKS = codesOf("([{«“‘¿¡\"'");
const CLOSING_MARKS = codesOf(")]}»”’!?.…\"'");
/** Marks ending a leading provider code: 'NF - ', 'NETFLIX: '. */
const CODE_SEPARATORS = codesOf("-–|:");
const PIPE = 124;

const MEMO_CAPACITY = 5000;
const liveTitles = new BoundedMemo<string>(MEMO_CAPACITY);
const workTitles = new BoundedMemo<string>(MEMO_CAPACITY);

/** White space as trimming sees it: spaces, tabs, line ends, no-break and other Unicode spaces. */
function isSpace(code: number): boolean {
  if (code <= 32) return code === 32 || (code >= 9 && code <= 13);
  if (code < 160) return false;
  return (
    code === 160 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

function skipSpaces(text: string, from: number): number {
  while (from < text.length && isSpace(text.charCodeAt(from))) from++;
  return from;
}

/** End of the run of capitals A–Z starting at `from`. */
function capitalsEnd(text: string, from: number): number {
  let end = from;
  for (let code = text.charCodeAt(end); code >= 65 && code <= 90; code = text.charCodeAt(++end));
  return end;
}

const CODE_LENGTHS = new Set(PROVIDER_PREFIX_CODES.map((code) => code.length));

function isProviderCode(text: string, start: number, end: number): boolean {
  return CODE_LENGTHS.has(end - start) && PROVIDER_CODES.has(text.slice(start, end));
}

/**
 * Where the text goes on after a provider code at `from` ('|NF| ', 'NETFLIX - ', 'ES: ',
 * spaces around included), or -1 when none is there.
 */
function afterLeadingCode(text: string, from: number): number {
  const start = skipSpaces(text, from);
  if (text.charCodeAt(start) === PIPE) {
    const end = capitalsEnd(text, start + 1);
    if (text.charCodeAt(end) !== PIPE || !isProviderCode(text, start + 1, end)) return -1;
    return skipSpaces(text, end + 1);
  }
  const end = capitalsEnd(text, start);
  if (!isProviderCode(text, start, end)) return -1;
  const separator = skipSpaces(text, end);
  if (!CODE_SEPARATORS.has(text.charCodeAt(separator))) return -1;
  return skipSpaces(text, separator + 1);
}

/** The next "(" or "[" from `from`, or -1. */
function nextOpeningBracket(text: string, from: number): number {
  const round = text.indexOf("(", from);
  const square = text.indexOf("[", from);
  return round < 0 ? square : square < 0 ? round : Math.min(round, square);
}

/** The text without every ' (NF)' or ' [AMZN]' in it, spaces before included. */
function withoutBracketedCodes(text: string): string {
  let kept = "";
  let from = 0;
  for (let open = nextOpeningBracket(text, 0); open >= 0;) {
    const end = capitalsEnd(text, open + 1);
    const close = text.charCodeAt(end);
    if ((close !== 41 && close !== 93) || !isProviderCode(text, open + 1, end)) {
      open = nextOpeningBracket(text, open + 1);
      continue;
    }
    let start = open;
    while (start > from && isSpace(text.charCodeAt(start - 1))) start--;
    kept += text.slice(from, start);
    from = end + 1;
    open = nextOpeningBracket(text, from);
  }
  return from === 0 ? text : kept + text.slice(from);
}

function hasNonSpace(text: string): boolean {
  return skipSpaces(text, 0) < text.length;
}

/**
 * Removes provider codes at the start, repeatedly ('|NF| ', 'NETFLIX - ', 'ES: '), and for
 * films and series bracketed ones anywhere ('Title (NF)'). Codes are matched case-sensitively:
 * 'nf - Title' is a title. A text that is nothing but codes is kept.
 */
function removeProviderCodes(text: string, kind: TitleKind): string {
  let start = 0;
  for (let next = afterLeadingCode(text, 0); next >= 0; next = afterLeadingCode(text, next)) {
    start = next;
  }
  let rest = start === 0 ? text : text.slice(start);
  if (kind !== "live") rest = withoutBracketedCodes(rest);
  return hasNonSpace(rest) ? rest : text;
}

function cleanTitle(text: string, kind: TitleKind): string {
  const source = removeProviderCodes(text, kind);
  const scanner = sharedScanner;
  scanner.scan(source);
  const lead = findTitleWords(scanner);
  if (lead >= scanner.count) return source.trim();

  let start = scanner.starts[lead];
  while (start > 0 && OPENING_MARKS.has(source.charCodeAt(start - 1))) start--;
  let end = source.length;
  if (kind !== "live") {
    let last = scanner.count - 1;
    while (last > lead && scanner.flags[last] & USED) last--;
    end = scanner.ends[last];
    while (end < source.length && CLOSING_MARKS.has(source.charCodeAt(end))) end++;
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
