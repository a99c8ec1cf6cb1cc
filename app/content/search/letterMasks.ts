// Which letters each haystack holds, and which begin one of its words, as bits: a query word of
// one letter is then a bit test per entry instead of a read of its text.

const A = 97;
const Z = 122;
const SPACE = 32;
const LINE_FEED = 10;
/** Units other than a–z share the six upper bits, so a set bit only says "maybe". */
const SHARED_BITS = 6;

export interface LetterMasks {
  /** Per entry: the bits of every letter of its haystack. */
  all: Uint32Array;
  /** Per entry: the bits of the letters that begin a word of its haystack. */
  wordStarts: Uint32Array;
}

/** Whether a unit has a bit of its own (a set bit then means it is there). */
export const ownBit = (unit: number) => unit >= A && unit <= Z;

export function letterBit(unit: number): number {
  return ownBit(unit) ? 1 << (unit - A) : 1 << (26 + (unit % SHARED_BITS));
}

export function buildLetterMasks(text: string, starts: Int32Array): LetterMasks {
  const entries = starts.length - 1;
  const all = new Uint32Array(entries);
  const wordStarts = new Uint32Array(entries);
  for (let entry = 0; entry < entries; entry++) {
    let mask = 0;
    let startsMask = 0;
    let previous = SPACE;
    for (let at = starts[entry]; at < starts[entry + 1]; at++) {
      const unit = text.charCodeAt(at);
      if (unit !== SPACE && unit !== LINE_FEED) {
        const bit = letterBit(unit);
        mask |= bit;
        if (previous === SPACE) startsMask |= bit;
      }
      previous = unit;
    }
    all[entry] = mask;
    wordStarts[entry] = startsMask;
  }
  return { all, wordStarts };
}
