import {
  hasLexiconShape,
  idOfAsciiWord,
  idOfUpperWord,
  NOT_A_TAG,
  tagKind,
  lexiconWord,
  mergedId,
  NO_WORD,
} from "./tagLexicon";
import { HAS_DIGIT, MERGED, NON_ASCII, OWN_UPPER } from "./wordFlags";

// The title tokenizer, written for catalogs of hundreds of thousands of names: words live in
// reused typed arrays instead of objects, tag words are looked up from the title's characters
// in place, and a word is only copied out of the title when it goes into the title key.

// Character classes. DIGIT and WIDE are the word flags HAS_DIGIT and NON_ASCII, so that a
// word's flags are read straight from the classes of its characters.
const WORD = 1;
/** A digit, "+" or an upper-case letter: the word may be a tag word. */
const TAG_START = 2;
const DIGIT = HAS_DIGIT;
/** A word character above ASCII. */
const WIDE = NON_ASCII;
const LOWER = 32;
/** "(", "[", "{" open a bracket group, ")", "]", "}" close it, "|" does either. */
const OPENS = 64;
const CLOSES = 128;
const PIPE = OPENS | CLOSES;

const ASCII_CLASS = new Uint8Array(128);
for (let code = 0; code < 128; code++) {
  const char = String.fromCharCode(code);
  if (/[0-9]/.test(char)) ASCII_CLASS[code] = WORD | TAG_START | DIGIT;
  else if (/[+A-Z]/.test(char)) ASCII_CLASS[code] = WORD | TAG_START;
  else if (/[a-z]/.test(char)) ASCII_CLASS[code] = WORD | LOWER;
  else if (/[([{]/.test(char)) ASCII_CLASS[code] = OPENS;
  else if (/[)\]}]/.test(char)) ASCII_CLASS[code] = CLOSES;
  else if (char === "|") ASCII_CLASS[code] = PIPE;
}

/**
 * Word characters above ASCII: every UTF-16 unit from 192 upward except ×, ÷, general
 * punctuation and CJK punctuation.
 */
function wideClass(code: number): number {
  return code >= 192 &&
    code !== 215 &&
    code !== 247 &&
    (code < 8192 || code > 8303) &&
    (code < 12288 || code > 12351)
    ? WORD | WIDE
    : 0;
}

function classOf(code: number): number {
  return code < 128 ? ASCII_CLASS[code] : wideClass(code);
}

/** Word characters: ASCII letters, digits and "+", and the word characters above ASCII. */
export function isTitleWordUnit(code: number): boolean {
  return (classOf(code) & WORD) !== 0;
}

/** Whether a word starting with `code` and `size` units long may be a tag word ('1080p', 'Multi'). */
function isCandidate(code: number, size: number): boolean {
  return code < 128 && (ASCII_CLASS[code] & TAG_START) !== 0 && hasLexiconShape(code, size);
}

/**
 * The id of a lexicon word if it is a tag word as written, else NO_WORD: short words only
 * count when written as tags, so 'Hd' and 'Vo' are ordinary words and '4k' is not.
 */
function tagIdOf(id: number, flags: number): number {
  if (tagKind(id) === NOT_A_TAG) return NO_WORD;
  if (lexiconWord(id).length <= 2 && !(flags & (OWN_UPPER | HAS_DIGIT))) return NO_WORD;
  return id;
}

const SPACE = 32;
const HYPHEN = 45;

/**
 * The words and bracket groups of one title. One instance is reused for every title, so its
 * contents are only valid until the next `scan`.
 */
export class TitleScanner {
  text = "";
  count = 0;
  starts = new Int32Array(32);
  ends = new Int32Array(32);
  flags = new Uint8Array(32);
  /** Lexicon id of each word read in upper case (tag words and parts of two-word forms), or NO_WORD. */
  ids = new Int16Array(32);
  /** The tag word each word stands for when it is written as one (a lexicon id), or NO_WORD. */
  tagIds = new Int16Array(32);

  groupCount = 0;
  groupFirst = new Int32Array(8);
  groupEnd = new Int32Array(8);
  groupClosed = new Uint8Array(8);

  /** The word as written, or the merged form of a two-word tag. */
  wordText(index: number): string {
    return this.flags[index] & MERGED
      ? lexiconWord(this.ids[index])
      : this.text.slice(this.starts[index], this.ends[index]);
  }

  /**
   * The upper-case form of a word that may be a tag word (at most 10 characters, starting
   * with a digit, "+" or a capital, shaped like a tag word); empty for the others.
   */
  upperForm(index: number): string {
    if (this.flags[index] & MERGED) return lexiconWord(this.ids[index]);
    const start = this.starts[index];
    const end = this.ends[index];
    if (!isCandidate(this.text.charCodeAt(start), end - start)) return "";
    const word = this.text.slice(start, end);
    return this.flags[index] & OWN_UPPER ? word : word.toUpperCase();
  }

  /**
   * Splits a title into words and bracket groups. Two-word tag forms ('Full HD', 'WEB-DL')
   * become one word. "(", "[", "{" open a group, ")", "]", "}" close it, "|" closes the open
   * group or opens one; a group opened inside another or never closed keeps no words.
   */
  scan(text: string): void {
    this.text = text;
    this.count = 0;
    this.groupCount = 0;
    let open = -1;
    const length = text.length;
    let index = 0;

    while (index < length) {
      const code = text.charCodeAt(index);
      const kind = classOf(code);
      index++;
      if (!(kind & WORD)) {
        if (kind & PIPE) open = this.bracketMark(kind, open);
        continue;
      }

      const start = index - 1;
      let seen = kind;
      for (; index < length; index++) {
        const next = classOf(text.charCodeAt(index));
        if (!(next & WORD)) break;
        seen |= next;
      }
      const flags = (seen & (HAS_DIGIT | NON_ASCII)) | (seen & (LOWER | WIDE) ? 0 : OWN_UPPER);

      let id = NO_WORD;
      if (kind & TAG_START) {
        if (!(flags & NON_ASCII)) id = idOfAsciiWord(text, start, index);
        else if (isCandidate(code, index - start)) {
          id = idOfUpperWord(text.slice(start, index).toUpperCase());
        }
      }

      const previous = this.count - 1;
      if (
        id !== NO_WORD &&
        previous >= 0 &&
        this.ids[previous] !== NO_WORD &&
        this.isShortJoin(this.ends[previous], start)
      ) {
        const merged = mergedId(this.ids[previous], id);
        if (merged !== NO_WORD) {
          this.ids[previous] = merged;
          this.ends[previous] = index;
          this.flags[previous] = MERGED | OWN_UPPER;
          this.tagIds[previous] = tagKind(merged) === NOT_A_TAG ? NO_WORD : merged;
          continue;
        }
      }
      this.pushWord(start, index, flags, id);
    }
    if (open >= 0) this.groupEnd[open] = this.groupFirst[open];
  }

  /** Opens or closes a bracket group at a mark; answers the open group, or -1. */
  private bracketMark(kind: number, open: number): number {
    if (kind === OPENS || (kind === PIPE && open < 0)) {
      // A group opened inside another empties the outer one.
      if (open >= 0) this.groupEnd[open] = this.groupFirst[open];
      return this.openGroup();
    }
    if (open >= 0) {
      this.groupEnd[open] = this.count;
      this.groupClosed[open] = 1;
    }
    return -1;
  }

  /** Nothing, one space or one "-" between two words. */
  private isShortJoin(from: number, to: number): boolean {
    if (to === from) return true;
    if (to !== from + 1) return false;
    const code = this.text.charCodeAt(from);
    return code === SPACE || code === HYPHEN;
  }

  private pushWord(start: number, end: number, flags: number, id: number): void {
    const index = this.count++;
    if (index === this.starts.length) {
      this.starts = grow(this.starts);
      this.ends = grow(this.ends);
      this.flags = grow(this.flags);
      this.ids = grow(this.ids);
      this.tagIds = grow(this.tagIds);
    }
    this.starts[index] = start;
    this.ends[index] = end;
    this.flags[index] = flags;
    this.ids[index] = id;
    this.tagIds[index] = id === NO_WORD ? NO_WORD : tagIdOf(id, flags);
  }

  private openGroup(): number {
    const index = this.groupCount++;
    if (index === this.groupFirst.length) {
      this.groupFirst = grow(this.groupFirst);
      this.groupEnd = grow(this.groupEnd);
      this.groupClosed = grow(this.groupClosed);
    }
    this.groupFirst[index] = this.count;
    this.groupEnd[index] = this.count;
    this.groupClosed[index] = 0;
    return index;
  }
}

function grow<T extends Int32Array | Int16Array | Uint8Array>(array: T): T {
  const larger = new (array.constructor as new (length: number) => T)(array.length * 2);
  larger.set(array);
  return larger;
}

/** The scanner shared by the title functions; they run one at a time on their thread. */
export const sharedScanner = new TitleScanner();
