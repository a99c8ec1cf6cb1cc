import { isTitleWordUnit, sharedScanner } from "./titleScanner";
import { USED } from "./wordFlags";

export { isTitleWordUnit } from "./titleScanner";

/** One word of a title. */
export interface WordToken {
  text: string;
  /**
   * Upper-case form of a word that may be a tag word (at most 10 characters, starting with a
   * digit, "+" or a capital: 'Multi', 'X264', '1080p'); empty for every other word.
   */
  upper: string;
  /** Position of the first UTF-16 unit. */
  start: number;
  /** Position just after the last UTF-16 unit. */
  end: number;
  /** Consumed as a tag or a year. */
  used: boolean;
}

/** Words `first` to `end` (exclusive) between a pair of bracket marks. */
export interface BracketGroup {
  first: number;
  end: number;
  closed: boolean;
}

export interface TitleTokens {
  words: WordToken[];
  groups: BracketGroup[];
}

/** Visits every maximal run of word characters of a text (no two-word forms, no brackets). */
export function forEachTitleWord(text: string, visit: (start: number, end: number) => void): void {
  const length = text.length;
  let index = 0;
  while (index < length) {
    if (!isTitleWordUnit(text.charCodeAt(index))) {
      index++;
      continue;
    }
    const start = index;
    while (++index < length && isTitleWordUnit(text.charCodeAt(index)));
    visit(start, index);
  }
}

/**
 * Splits a title into words and bracket groups, as title analysis reads them: two-word tag
 * forms ('Full HD', 'WEB-DL') are one word; "|" closes the open group or opens one; a group
 * opened inside another or never closed keeps no words.
 */
export function tokenizeTitle(text: string): TitleTokens {
  const scanner = sharedScanner;
  scanner.scan(text);
  const words: WordToken[] = [];
  for (let index = 0; index < scanner.count; index++) {
    words.push({
      text: scanner.wordText(index),
      upper: scanner.upperForm(index),
      start: scanner.starts[index],
      end: scanner.ends[index],
      used: (scanner.flags[index] & USED) !== 0,
    });
  }
  const groups: BracketGroup[] = [];
  for (let index = 0; index < scanner.groupCount; index++) {
    groups.push({
      first: scanner.groupFirst[index],
      end: scanner.groupEnd[index],
      closed: scanner.groupClosed[index] === 1,
    });
  }
  return { words, groups };
}
