import { stripAccents } from "./accentFold";
import {
  ADULT_AGE_MARKS,
  ADULT_BASE_WORDS,
  ADULT_CATEGORY_AGE_MARK,
  ADULT_CATEGORY_WORDS,
  NOT_ADULT_PHRASES,
} from "./adultWords";

/** "title" is the narrow test for films and series; "category" also knows rating words of categories. */
export type AdultTestMode = "title" | "category";

const NOT_ADULT = new RegExp(NOT_ADULT_PHRASES, "gu");

function wordsPattern(words: readonly string[]): string {
  return `(?<!\\p{L})(?:${words.join("|")})(?!\\p{L})`;
}

const TITLE_TEST = new RegExp(`${wordsPattern(ADULT_BASE_WORDS)}|${ADULT_AGE_MARKS}`, "iu");
const CATEGORY_TEST = new RegExp(
  `${wordsPattern([...ADULT_BASE_WORDS, ...ADULT_CATEGORY_WORDS])}|${ADULT_AGE_MARKS}|${ADULT_CATEGORY_AGE_MARK}`,
  "iu",
);

/** Whether a title or category name marks adult content (parental filter and child viewers). */
export function isAdult(text: string, mode: AdultTestMode): boolean {
  const folded = stripAccents(text, "NFKD").toLowerCase().replace(NOT_ADULT, " ");
  return (mode === "title" ? TITLE_TEST : CATEGORY_TEST).test(folded);
}
