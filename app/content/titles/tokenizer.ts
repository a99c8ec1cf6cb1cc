import { TITLE_TWO_WORD_FORMS } from "./tagWords";

/** One word of a title. `upper` is empty when the word can never be a tag word. */
export interface WordToken {
  text: string;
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

const WORD = 1;
/** A digit, "+" or an upper-case letter: the word may be a tag word. */
const TAG_START = 2;
const LOWER = 4;

const ASCII_CLASS = new Uint8Array(128);
for (let code = 0; code < 128; code++) {
  const char = String.fromCharCode(code);
  if (/[0-9+A-Z]/.test(char)) ASCII_CLASS[code] = WORD | TAG_START;
  else if (/[a-z]/.test(char)) ASCII_CLASS[code] = WORD | LOWER;
}

/**
 * Word characters: ASCII letters, digits and "+", and every UTF-16 unit from 192 upward
 * except ×, ÷, general punctuation and CJK punctuation.
 */
export function isTitleWordUnit(code: number): boolean {
  if (code < 128) return (ASCII_CLASS[code] & WORD) !== 0;
  return (
    code >= 192 &&
    code !== 215 &&
    code !== 247 &&
    (code < 8192 || code > 8303) &&
    (code < 12288 || code > 12351)
  );
}

const MAX_TAG_LENGTH = 10;
const SPACE = 32;
const HYPHEN = 45;

/** Visits every maximal run of word characters of a text. */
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
 * Splits a title into words and bracket groups. Two-word tag forms ("Full HD", "WEB-DL")
 * become one word. "|" closes the open group or opens one; a group opened inside another
 * or never closed keeps no words.
 */
export function tokenizeTitle(text: string): TitleTokens {
  const words: WordToken[] = [];
  const groups: BracketGroup[] = [];
  let open: BracketGroup | null = null;
  const length = text.length;
  let index = 0;

  const openGroup = () => {
    if (open) open.end = open.first;
    open = { first: words.length, end: words.length, closed: false };
    groups.push(open);
  };
  const closeGroup = () => {
    if (!open) return;
    open.end = words.length;
    open.closed = true;
    open = null;
  };

  while (index < length) {
    const code = text.charCodeAt(index);
    if (!isTitleWordUnit(code)) {
      if (code === 40 || code === 91 || code === 123) openGroup();
      else if (code === 41 || code === 93 || code === 125) closeGroup();
      else if (code === 124) {
        if (open) closeGroup();
        else openGroup();
      }
      index++;
      continue;
    }

    const start = index;
    // An ASCII word without lower-case letters is its own upper-case form.
    let ownUpper = code < 128 && (ASCII_CLASS[code] & LOWER) === 0;
    while (++index < length) {
      const next = text.charCodeAt(index);
      if (next < 128) {
        const kind = ASCII_CLASS[next];
        if ((kind & WORD) === 0) break;
        if (kind & LOWER) ownUpper = false;
      } else if (isTitleWordUnit(next)) ownUpper = false;
      else break;
    }
    const word = text.slice(start, index);
    let upper = "";
    if (index - start <= MAX_TAG_LENGTH && code < 128 && ASCII_CLASS[code] & TAG_START) {
      upper = ownUpper ? word : word.toUpperCase();
    }

    const previous = words.length > 0 ? words[words.length - 1] : undefined;
    if (upper && previous?.upper && isShortJoin(text, previous.end, start)) {
      const merged = TITLE_TWO_WORD_FORMS.get(previous.upper)?.get(upper);
      if (merged) {
        previous.text = merged;
        previous.upper = merged;
        previous.end = index;
        continue;
      }
    }
    words.push({ text: word, upper, start, end: index, used: false });
  }
  if (open) (open as BracketGroup).end = (open as BracketGroup).first;
  return { words, groups };
}

/** Nothing, one space or one "-" between two words. */
function isShortJoin(text: string, from: number, to: number): boolean {
  if (to === from) return true;
  if (to !== from + 1) return false;
  const code = text.charCodeAt(from);
  return code === SPACE || code === HYPHEN;
}
