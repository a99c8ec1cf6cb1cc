// Where every pair of adjacent letters occurs in an index's joined text, so that a query's first
// two letters find their places at once instead of a scan of the whole catalog.

/** Letters are numbered 1–254 in order of first appearance; later ones share the last number. */
const SHARED_LETTER = 255;
const LETTER_NUMBERS = 256;
const SPACE = 32;
const LINE_FEED = 10;

export interface PairTable {
  /** The number of each UTF-16 unit; 0 for a space, a line feed or a unit never met. */
  letters: Uint8Array;
  /** Places of pair (a, b) are `positions[offsets[a * 256 + b]]` up to the next offset. */
  offsets: Int32Array;
  /**
   * Every pair of letters without space or line feed, ascending within a pair: its position
   * × 4 + where it stands (`AT_START` of a haystack, `AT_WORD_START` after a space, or
   * `INSIDE_WORD`), so that matching never reads the text to place a word.
   */
  positions: Int32Array;
}

/** Where an occurrence stands in its haystack; the smaller, the better the match. */
export const AT_START = 0;
export const AT_WORD_START = 1;
export const INSIDE_WORD = 2;

/** An occurrence: its position in the joined text and its place, in one number. */
export const placed = (position: number, place: number) => position * 4 + place;
export const positionOf = (occurrence: number) => occurrence >> 2;
export const placeOf = (occurrence: number) => occurrence & 3;

function numberLetters(text: string): Uint8Array {
  const letters = new Uint8Array(65536);
  let next = 1;
  for (let at = 0; at < text.length; at++) {
    const unit = text.charCodeAt(at);
    if (letters[unit] !== 0 || unit === SPACE || unit === LINE_FEED) continue;
    letters[unit] = next;
    if (next < SHARED_LETTER) next++;
  }
  return letters;
}

function placeAt(text: string, at: number): number {
  if (at === 0) return AT_START;
  const before = text.charCodeAt(at - 1);
  return before === LINE_FEED ? AT_START : before === SPACE ? AT_WORD_START : INSIDE_WORD;
}

/** Two passes over the text: count each pair, then place each occurrence in its slot. */
export function buildPairTable(text: string): PairTable {
  const letters = numberLetters(text);
  const slots = LETTER_NUMBERS * LETTER_NUMBERS;
  const offsets = new Int32Array(slots + 1);
  let total = 0;
  let first = text.length > 0 ? letters[text.charCodeAt(0)] : 0;
  for (let at = 1; at < text.length; at++) {
    const second = letters[text.charCodeAt(at)];
    if (first !== 0 && second !== 0) {
      offsets[first * LETTER_NUMBERS + second + 1]++;
      total++;
    }
    first = second;
  }
  for (let slot = 0; slot < slots; slot++) offsets[slot + 1] += offsets[slot];
  const positions = new Int32Array(total);
  const filled = offsets.slice(0, slots);
  first = text.length > 0 ? letters[text.charCodeAt(0)] : 0;
  for (let at = 1; at < text.length; at++) {
    const second = letters[text.charCodeAt(at)];
    if (first !== 0 && second !== 0) {
      positions[filled[first * LETTER_NUMBERS + second]++] = placed(at - 1, placeAt(text, at - 1));
    }
    first = second;
  }
  return { letters, offsets, positions };
}

/** The occurrences of the pair of letters `a`, `b`; with a shared number, of look-alikes too. */
function pairList(table: PairTable, a: number, b: number): Int32Array | undefined {
  const first = table.letters[a];
  const second = table.letters[b];
  if (first === 0 || second === 0) return undefined;
  const slot = first * LETTER_NUMBERS + second;
  return table.positions.subarray(table.offsets[slot], table.offsets[slot + 1]);
}

/** Keeps the occurrences whose unit at `offset` is `unit` (letters sharing a number differ). */
function checkUnit(text: string, list: Int32Array, offset: number, unit: number): Int32Array {
  const kept = new Int32Array(list.length);
  let count = 0;
  for (let at = 0; at < list.length; at++) {
    if (text.charCodeAt(positionOf(list[at]) + offset) === unit) kept[count++] = list[at];
  }
  return kept.subarray(0, count);
}

const shared = (table: PairTable, unit: number) => table.letters[unit] === SHARED_LETTER;

/** First index in `list` (ascending) from `low` whose position is at least `position`. */
function seek(list: Int32Array, low: number, position: number): number {
  let step = 1;
  let high = low;
  while (high < list.length && positionOf(list[high]) < position) {
    low = high + 1;
    high += step;
    step *= 2;
  }
  high = Math.min(high, list.length);
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (positionOf(list[middle]) < position) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The occurrences of `word` among `occurrences` of its first `known` letters: an occurrence
 * stays when the pair of letters ending at each added letter starts where it should. Both
 * lists are ascending, so the text is never read (except for letters that share a number).
 */
export function extendOccurrences(
  table: PairTable,
  text: string,
  occurrences: Int32Array,
  word: string,
  known: number,
): Int32Array {
  let current = occurrences;
  for (let letter = known; letter < word.length && current.length > 0; letter++) {
    const pairs = pairList(table, word.charCodeAt(letter - 1), word.charCodeAt(letter));
    if (!pairs) return new Int32Array(0);
    const kept = new Int32Array(current.length);
    let count = 0;
    let next = 0;
    for (let at = 0; at < current.length && next < pairs.length; at++) {
      const wanted = positionOf(current[at]) + letter - 1;
      next = seek(pairs, next, wanted);
      if (next < pairs.length && positionOf(pairs[next]) === wanted) kept[count++] = current[at];
    }
    current = kept.subarray(0, count);
    const unit = word.charCodeAt(letter);
    if (shared(table, unit)) current = checkUnit(text, current, letter, unit);
  }
  return current;
}

/** Every occurrence of a word of two letters or more in the text, ascending. */
export function wordOccurrences(table: PairTable, text: string, word: string): Int32Array {
  const first = word.charCodeAt(0);
  const second = word.charCodeAt(1);
  let pairs = pairList(table, first, second);
  if (!pairs) return new Int32Array(0);
  if (shared(table, first)) pairs = checkUnit(text, pairs, 0, first);
  if (shared(table, second)) pairs = checkUnit(text, pairs, 1, second);
  return extendOccurrences(table, text, pairs, word, 2);
}

/** Approximate bytes the table holds. */
export function pairTableBytes(table: PairTable): number {
  return table.letters.byteLength + table.offsets.byteLength + table.positions.byteLength;
}
