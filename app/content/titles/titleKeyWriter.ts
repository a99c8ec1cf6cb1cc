import { foldAccents, stripAccents } from "./accentFold";

// Title keys are built for every name of a catalog. Lower-casing joined or sliced strings
// sends V8 down its slow path, so the key's characters are written one by one, already
// lower-cased and folded, into an array of exactly the key's length, which becomes one flat
// string at the end.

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
 * view, and it reads the whole array: keys up to this length are written into an array of
 * exactly their length, one kept per length.
 */
const MAX_STAGED_LENGTH = 128;
const stagingArrays: number[][] = [];
/** Units passed to one call: every unit is an argument, and arguments live on the stack. */
const MAX_CALL_UNITS = 8192;

/**
 * Writes the words of one title key at a time, each folded unit for unit by table; reused
 * from title to title. The key's length is known before its words are written.
 */
export class TitleKeyWriter {
  private units: number[] = [];
  private length = 0;

  /** Starts a key of `length` units: its words and the spaces between them. */
  begin(length: number): void {
    this.units =
      length > MAX_STAGED_LENGTH
        ? new Array<number>(length).fill(0)
        : (stagingArrays[length] ??= new Array<number>(length).fill(0));
    this.length = 0;
  }

  /** Appends a word of plain ASCII characters: the text from `start` to `end`. */
  addAsciiWord(text: string, start: number, end: number): void {
    const units = this.units;
    let length = this.separate();
    for (let index = start; index < end; index++) {
      units[length++] = LOWER_FOLDED[text.charCodeAt(index)];
    }
    this.length = length;
  }

  /**
   * Appends a word with characters above ASCII when each of them folds to one unit by table;
   * answers false, writing nothing, when one does not ('Σοφία', 'Ǆ').
   */
  addWord(text: string, start: number, end: number): boolean {
    for (let index = start; index < end; index++) {
      const code = text.charCodeAt(index);
      if (code >= TABLE_LIMIT || LOWER_FOLDED[code] === 0) return false;
    }
    this.addAsciiWord(text, start, end);
    return true;
  }

  /** The key written since `begin`. */
  text(): string {
    const units = this.units;
    if (units.length <= MAX_CALL_UNITS) return String.fromCharCode.apply(null, units);
    let text = "";
    for (let from = 0; from < units.length; from += MAX_CALL_UNITS) {
      text += String.fromCharCode.apply(null, units.slice(from, from + MAX_CALL_UNITS));
    }
    return text;
  }

  /** Writes the space before a word that is not the first; answers the length after it. */
  private separate(): number {
    if (this.length > 0) this.units[this.length++] = SPACE;
    return this.length;
  }
}

/**
 * The word `text[start, end)` lower-cased and folded, by table where every character has a
 * one-unit form there, else decomposed and lower-cased as a whole: the general path of keys.
 */
export function foldedWord(text: string, start: number, end: number): string {
  let word = "";
  for (let index = start; index < end; index++) {
    const code = text.charCodeAt(index);
    const folded = code < TABLE_LIMIT ? LOWER_FOLDED[code] : 0;
    if (folded === 0) return foldAccents(text.slice(start, end)).toLowerCase();
    word += String.fromCharCode(folded);
  }
  return word;
}
