import * as lexicon from "./tagLexicon";
import * as wordFlags from "./wordFlags";

// V8 folds a module's own constants into optimised code, but reads an imported binding through
// its module cell at every use: the character loop works with local copies.
const {
  hasLexiconShape,
  idOfSymbols,
  idOfUpperWord,
  LEXICON_BASE,
  LEXICON_HALF,
  lexiconSymbol,
  lexiconWord,
  MAX_LEXICON_LENGTH,
  mergedId,
  NO_WORD,
  NOT_A_TAG,
  tagKind,
} = lexicon;
const { HAS_DIGIT, MERGED, NON_ASCII, OWN_UPPER } = wordFlags;

// The title tokenizer, written for catalogs of hundreds of thousands of names: one pass over
// the title's UTF-16 units, each classified by one table read; words live in reused typed
// arrays instead of objects, a word's lexicon key is worked out while the word is read, and a
// word is only copied out of the title when it goes into the title key.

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

/** The high byte of a unit's entry holds its lexicon symbol. */
const SYMBOL_SHIFT = 8;

/**
 * The class of every UTF-16 unit, and its lexicon symbol above SYMBOL_SHIFT. Word characters
 * are ASCII letters, digits and "+", and every unit from 192 upward except ×, ÷, general
 * punctuation and CJK punctuation.
 */
const CLASSES = new Uint16Array(0x10000);
for (let code = 0; code < 128; code++) {
  const char = String.fromCharCode(code);
  if (/[0-9]/.test(char)) CLASSES[code] = WORD | TAG_START | DIGIT;
  else if (/[+A-Z]/.test(char)) CLASSES[code] = WORD | TAG_START;
  else if (/[a-z]/.test(char)) CLASSES[code] = WORD | LOWER;
  else if (/[([{]/.test(char)) CLASSES[code] = OPENS;
  else if (/[)\]}]/.test(char)) CLASSES[code] = CLOSES;
  else if (char === "|") CLASSES[code] = PIPE;
  CLASSES[code] |= lexiconSymbol(code) << SYMBOL_SHIFT;
}
CLASSES.fill(WORD | WIDE, 192);
for (const [from, to] of [
  [215, 215],
  [247, 247],
  [8192, 8303],
  [12288, 12351],
]) {
  CLASSES.fill(0, from, to + 1);
}

/**
 * The entry of a unit. Read through this small function, which V8 inlines, the table's
 * memory is addressed directly; read in the scanning loop itself, it is checked at every unit.
 */
function classOf(code: number): number {
  return CLASSES[code];
}

/** Word characters: ASCII letters, digits and "+", and the word characters above ASCII. */
export function isTitleWordUnit(code: number): boolean {
  return (CLASSES[code] & WORD) !== 0;
}

/** Whether a word starting with `code` and `size` units long may be a tag word ('1080p', 'Multi'). */
function isCandidate(code: number, size: number): boolean {
  return code < 128 && (CLASSES[code] & TAG_START) !== 0 && hasLexiconShape(code, size);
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

/** Characters above ASCII whose upper-case form is made of ASCII letters ('ß' → 'SS', 'ı' → 'I'). */
const UPPER_CASE_TO_ASCII: ReadonlySet<number> = new Set([
  0xdf, 0x131, 0x17f, 0xfb00, 0xfb01, 0xfb02, 0xfb03, 0xfb04, 0xfb05, 0xfb06,
]);

/**
 * The lexicon id of the word `text[start, end)` with characters above ASCII, read in upper
 * case, or NO_WORD.
 */
function idOfWideWord(text: string, start: number, end: number): number {
  // Above ASCII, upper-casing may change the length ('ﬀ' → 'FF'): the word is copied, when
  // each of its characters above ASCII is one that upper-cases to ASCII letters.
  if (!isCandidate(text.charCodeAt(start), end - start)) return NO_WORD;
  for (let index = start + 1; index < end; index++) {
    const code = text.charCodeAt(index);
    if (code >= 128 && !UPPER_CASE_TO_ASCII.has(code)) return NO_WORD;
  }
  return idOfUpperWord(text.slice(start, end).toUpperCase());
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
    const length = text.length;
    this.text = text;
    this.reserve(length);
    const { starts, ends, flags, ids, tagIds, groupFirst, groupEnd, groupClosed } = this;
    let count = 0;
    let groupCount = 0;
    let open = -1;
    let index = 0;

    while (index < length) {
      const kind = classOf(text.charCodeAt(index++));
      if (!(kind & WORD)) {
        if (!(kind & PIPE)) continue;
        if (kind === CLOSES || (kind === PIPE && open >= 0)) {
          if (open >= 0) {
            groupEnd[open] = count;
            groupClosed[open] = 1;
            open = -1;
          }
          continue;
        }
        // A group opened inside another empties the outer one.
        if (open >= 0) groupEnd[open] = groupFirst[open];
        open = groupCount++;
        groupFirst[open] = count;
        groupEnd[open] = count;
        groupClosed[open] = 0;
        continue;
      }

      // The word's lexicon key is worked out as its characters go by: the symbols of the
      // first five characters make the head, those of the next five the tail.
      const start = index - 1;
      const headEnd = start + LEXICON_HALF;
      const tailEnd = headEnd + LEXICON_HALF;
      let seen = kind;
      let head = kind >> SYMBOL_SHIFT;
      let tail = 0;
      while (index < length) {
        const next = classOf(text.charCodeAt(index));
        if (!(next & WORD)) break;
        seen |= next;
        if (index < headEnd) head = head * LEXICON_BASE + (next >> SYMBOL_SHIFT);
        else if (index < tailEnd) tail = tail * LEXICON_BASE + (next >> SYMBOL_SHIFT);
        index++;
      }
      const wordFlags = (seen & (HAS_DIGIT | NON_ASCII)) | (seen & (LOWER | WIDE) ? 0 : OWN_UPPER);
      if (!(kind & TAG_START) || index - start > MAX_LEXICON_LENGTH) {
        starts[count] = start;
        ends[count] = index;
        flags[count] = wordFlags;
        ids[count] = NO_WORD;
        tagIds[count++] = NO_WORD;
        continue;
      }

      const id = seen & WIDE ? idOfWideWord(text, start, index) : idOfSymbols(head, tail);
      if (id !== NO_WORD && count > 0 && ids[count - 1] !== NO_WORD) {
        const previous = count - 1;
        const merged = this.isShortJoin(ends[previous], start)
          ? mergedId(ids[previous], id)
          : NO_WORD;
        if (merged !== NO_WORD) {
          ids[previous] = merged;
          ends[previous] = index;
          flags[previous] = MERGED | OWN_UPPER;
          tagIds[previous] = tagKind(merged) === NOT_A_TAG ? NO_WORD : merged;
          continue;
        }
      }
      starts[count] = start;
      ends[count] = index;
      flags[count] = wordFlags;
      ids[count] = id;
      tagIds[count++] = id === NO_WORD ? NO_WORD : tagIdOf(id, wordFlags);
    }
    if (open >= 0) groupEnd[open] = groupFirst[open];
    this.count = count;
    this.groupCount = groupCount;
  }

  /** Nothing, one space or one "-" between two words. */
  private isShortJoin(from: number, to: number): boolean {
    if (to === from) return true;
    if (to !== from + 1) return false;
    const code = this.text.charCodeAt(from);
    return code === SPACE || code === HYPHEN;
  }

  /**
   * Makes room for the words and groups of a text of `length` units: at most one word per two
   * units, one group per unit.
   */
  private reserve(length: number): void {
    const words = (length >> 1) + 1;
    if (words > this.starts.length) {
      const size = capacityFor(words);
      this.starts = new Int32Array(size);
      this.ends = new Int32Array(size);
      this.flags = new Uint8Array(size);
      this.ids = new Int16Array(size);
      this.tagIds = new Int16Array(size);
    }
    if (length + 1 > this.groupFirst.length) {
      const size = capacityFor(length + 1);
      this.groupFirst = new Int32Array(size);
      this.groupEnd = new Int32Array(size);
      this.groupClosed = new Uint8Array(size);
    }
  }
}

function capacityFor(count: number): number {
  let size = 32;
  while (size < count) size *= 2;
  return size;
}

/** The scanner shared by the title functions; they run one at a time on their thread. */
export const sharedScanner = new TitleScanner();
