import { isAscii, stripAccents } from "./accentFold";

const PRINTABLE_ASCII = /^[\x20-\x7e]*$/;
const ASCII_SEPARATORS = /[^a-z0-9+]+/g;
const SEPARATORS = /[^\p{L}\p{M}\p{Nd}+]+/gu;

/** A channel name for comparisons: lower case, no accents, words separated by one space. */
export function normalisedKey(text: string): string {
  if (PRINTABLE_ASCII.test(text)) return text.toLowerCase().replace(ASCII_SEPARATORS, " ").trim();
  const folded = stripAccents(text).toLowerCase();
  return folded.replace(isAscii(folded) ? ASCII_SEPARATORS : SEPARATORS, " ").trim();
}
