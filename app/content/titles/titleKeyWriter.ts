import { foldAccents, stripAccents } from "./accentFold";

// Title keys are built for every name of a catalog. Lower-casing joined or sliced strings
// sends V8 down its slow path, so the key's characters are written one by one, already
// lower-cased and folded, into a reused buffer that becomes one flat string at the end.

/** Characters below this limit (ASCII, Latin-1 and Latin Extended-A and B) fold by table. */
const TABLE_LIMIT = 0x250;

/**
 * Each character's lower-case form without accents, or 0 when that is not one UTF-16 unit
 * (those words take the general path). Folding comes first, as in 'İ' → 'I' → 'i'.
 */
const LOWER_FOLDED = new Uint16Array(TABLE_LIMIT);
for (let code = 1; code < TABLE_LIMIT; code++) {
  const folded = stripAccents(String.fromCharCode(code)).toLowerCase();
  if (folded.length === 1) LOWER_FOLDED[code] = folded.charCodeAt(0);
}

const SPACE = 32;

/**
 * `String.fromCharCode.apply` is three times faster on a plain array than on a typed array
 * view, and it reads the whole array: keys up to this length are staged in an array of
 * exactly their length, one kept per length.
 */
const MAX_STAGED_LENGTH = 128;
const stagingArrays: number[][] = [];

/** Writes the words of one title key at a time; reused from title to title. */
export class TitleKeyWriter {
  private units = new Uint16Array(256);
  private length = 0;

  reset(): void {
    this.length = 0;
  }

  /** Appends a word of plain ASCII characters: the text from `start` to `end`. */
  addAsciiWord(text: string, start: number, end: number): void {
    this.reserve(end - start + 1);
    const units = this.units;
    let length = this.separate();
    for (let index = start; index < end; index++) {
      units[length++] = LOWER_FOLDED[text.charCodeAt(index)];
    }
    this.length = length;
  }

  /**
   * Appends a word with characters above ASCII, folded by table when every character has a
   * one-unit form there, else decomposed and lower-cased as a whole ('Σοφία', 'Ǆ').
   */
  addWord(text: string, start: number, end: number): void {
    this.reserve(end - start + 1);
    const units = this.units;
    let length = this.separate();
    for (let index = start; index < end; index++) {
      const code = text.charCodeAt(index);
      const folded = code < TABLE_LIMIT ? LOWER_FOLDED[code] : 0;
      if (folded === 0) {
        this.addText(foldAccents(text.slice(start, end)).toLowerCase());
        return;
      }
      units[length++] = folded;
    }
    this.length = length;
  }

  /** The key written since the last reset. */
  text(): string {
    const length = this.length;
    if (length === 0) return "";
    const units = this.units;
    if (length > MAX_STAGED_LENGTH) {
      return String.fromCharCode.apply(null, units.subarray(0, length) as unknown as number[]);
    }
    const staged = (stagingArrays[length] ??= Array.from({ length }, () => 0));
    for (let index = 0; index < length; index++) staged[index] = units[index];
    return String.fromCharCode.apply(null, staged);
  }

  /** Writes the space before a word that is not the first; answers the length after it. */
  private separate(): number {
    if (this.length > 0) this.units[this.length++] = SPACE;
    return this.length;
  }

  /** Appends text already folded and lower-cased (after `separate`). */
  private addText(word: string): void {
    this.reserve(word.length);
    const units = this.units;
    let length = this.length;
    for (let index = 0; index < word.length; index++) units[length++] = word.charCodeAt(index);
    this.length = length;
  }

  /** Makes room for `count` more units. */
  private reserve(count: number): void {
    const needed = this.length + count;
    if (needed <= this.units.length) return;
    let size = this.units.length * 2;
    while (size < needed) size *= 2;
    const larger = new Uint16Array(size);
    larger.set(this.units.subarray(0, this.length));
    this.units = larger;
  }
}
