// Search texts: words of the title tokenizer, lower case, without accents or ligatures.
import { normalisedWords } from "../titles";

const LIGATURES = /[œæß]/g;
const LIGATURE_LETTERS: Record<string, string> = { œ: "oe", æ: "ae", ß: "ss" };

/** Writes "œ", "æ" and "ß" as the letters they stand for. */
export function replaceLigatures(text: string): string {
  return text.replace(LIGATURES, (letter) => LIGATURE_LETTERS[letter]);
}

/** A query or name as search compares it: 'L’Œuvre' → 'l oeuvre', 'Amé' → 'ame'. */
export function normaliseSearchText(text: string): string {
  return replaceLigatures(normalisedWords(text));
}

/** The longest text a query may hold. */
export const MAX_QUERY_LENGTH = 60;
const MIN_QUERY_LETTERS = 2;

/** Whether a query is long enough to search (shorter ones clear the results). */
export function queryCounts(query: string): boolean {
  return normaliseSearchText(query).replace(/ /g, "").length >= MIN_QUERY_LETTERS;
}
