// Finds the entries of an index whose haystack holds every word of a query, and where its last
// word occurs: a longer query then follows those occurrences letter by letter instead of
// searching the catalog again.
import { letterBit, ownBit } from "./letterMasks";
import {
  AT_START,
  AT_WORD_START,
  extendOccurrences,
  INSIDE_WORD,
  placeOf,
  positionOf,
  wordOccurrences,
} from "./pairTable";
import type { SearchIndex } from "./searchIndex";

export { AT_START, AT_WORD_START, INSIDE_WORD };

/** The entries of one index that matched one normalised query, for narrowing the next. */
export interface IndexMatches {
  index: SearchIndex<unknown>;
  query: string;
  words: readonly string[];
  /** Matching entries, ascending. */
  entries: Int32Array;
  /** For each entry, the best place of the query's last word. */
  places: Uint8Array;
  /**
   * The occurrences of the last word in the entries' haystacks, ascending (pair table
   * encoding); none kept for a word of one letter.
   */
  occurrences?: Int32Array;
  /** For each entry, 1 when a word before the last occurs only inside words. */
  earlierInside?: Uint8Array;
}

interface Found {
  entries: Int32Array;
  places: Uint8Array;
  occurrences?: Int32Array;
  earlierInside?: Uint8Array;
}

/** Occurrences grouped by entry: where they fall, each one's best place, and those kept. */
interface Grouped {
  /** The entries holding one (with candidates: their places in the candidate list). */
  from: Int32Array;
  places: Uint8Array;
  occurrences?: Int32Array;
}

function finish(from: Int32Array, places: Uint8Array, held: number, kept?: Int32Array): Grouped {
  return { from: from.subarray(0, held), places: places.subarray(0, held), occurrences: kept };
}

/** The entries holding the occurrences (which never fall between entries). */
function groupAll(index: SearchIndex<unknown>, occurrences: Int32Array): Grouped {
  const { starts } = index;
  const from = new Int32Array(Math.min(starts.length - 1, occurrences.length));
  const places = new Uint8Array(from.length);
  let held = 0;
  let entry = 0;
  let last = -1;
  for (let at = 0; at < occurrences.length; at++) {
    const occurrence = occurrences[at];
    const position = positionOf(occurrence);
    while (starts[entry + 1] <= position) entry++;
    const place = placeOf(occurrence);
    if (entry !== last) {
      last = entry;
      from[held] = entry;
      places[held++] = place;
    } else if (place < places[held - 1]) places[held - 1] = place;
  }
  return finish(from, places, held, occurrences);
}

/**
 * The occurrences that fall in the candidates' haystacks, with the candidates holding one.
 * Both lists are ascending, so one walk pairs them.
 */
function groupWithin(
  index: SearchIndex<unknown>,
  occurrences: Int32Array,
  candidates: Int32Array,
): Grouped {
  const { starts } = index;
  const count = candidates.length;
  const from = new Int32Array(Math.min(count, occurrences.length));
  const places = new Uint8Array(from.length);
  const kept = new Int32Array(occurrences.length);
  let held = 0;
  let keptCount = 0;
  let cursor = 0;
  let last = -1;
  for (let at = 0; at < occurrences.length && cursor < count; at++) {
    const occurrence = occurrences[at];
    const position = positionOf(occurrence);
    while (cursor < count && starts[candidates[cursor] + 1] <= position) cursor++;
    if (cursor === count || starts[candidates[cursor]] > position) continue;
    const place = placeOf(occurrence);
    if (cursor !== last) {
      last = cursor;
      from[held] = cursor;
      places[held++] = place;
    } else if (place < places[held - 1]) places[held - 1] = place;
    kept[keptCount++] = occurrence;
  }
  return finish(from, places, held, kept.subarray(0, keptCount));
}

/** Whether the haystack of `entry` holds `unit`, and its best place (-1 when absent). */
function letterPlace(index: SearchIndex<unknown>, entry: number, unit: number): number {
  const { text, starts } = index;
  let best = -1;
  for (let at = starts[entry]; at < starts[entry + 1] - 1; at++) {
    if (text.charCodeAt(at) !== unit) continue;
    const before = at === starts[entry] ? -1 : text.charCodeAt(at - 1);
    const place = before === -1 ? AT_START : before === 32 ? AT_WORD_START : INSIDE_WORD;
    if (best < 0 || place < best) best = place;
  }
  return best;
}

/**
 * The candidates (all entries when none) holding a one-letter word, read from the letter
 * masks; only units without a bit of their own are looked for in the text.
 */
function groupLetter(index: SearchIndex<unknown>, unit: number, candidates?: Int32Array) {
  const { all, wordStarts } = index.letters;
  const bit = letterBit(unit);
  const exact = ownBit(unit);
  const count = candidates ? candidates.length : all.length;
  const from = new Int32Array(count);
  const places = new Uint8Array(count);
  let held = 0;
  for (let at = 0; at < count; at++) {
    const entry = candidates ? candidates[at] : at;
    if ((all[entry] & bit) === 0) continue;
    // A query of several words reads its start from the text: a word start says enough here.
    const place = !exact
      ? letterPlace(index, entry, unit)
      : (wordStarts[entry] & bit) !== 0
        ? AT_WORD_START
        : INSIDE_WORD;
    if (place < 0) continue;
    from[held] = at;
    places[held++] = place;
  }
  return finish(from, places, held);
}

/** Keeps what the entries at `from` (places in `found`) hold, with the new last word's places. */
function select(found: Found | undefined, grouped: Grouped, inside?: Uint8Array): Found {
  const { from, places, occurrences } = grouped;
  if (!found) return { entries: from, places, occurrences };
  const entries = new Int32Array(from.length);
  const earlierInside = inside ? new Uint8Array(from.length) : undefined;
  for (let at = 0; at < from.length; at++) {
    entries[at] = found.entries[from[at]];
    if (earlierInside) earlierInside[at] = inside![from[at]];
  }
  return { entries, places, occurrences, earlierInside };
}

/** The occurrences of a word in the candidates' haystacks (all entries when none). */
function findWord(index: SearchIndex<unknown>, word: string, candidates?: Int32Array): Grouped {
  if (word.length === 1) return groupLetter(index, word.charCodeAt(0), candidates);
  const occurrences = wordOccurrences(index.pairs, index.text, word);
  return candidates ? groupWithin(index, occurrences, candidates) : groupAll(index, occurrences);
}

/** The last word grows by letters: follows its occurrences, or finds it when it had one. */
function extendLast(index: SearchIndex<unknown>, found: Found, known: number, word: string) {
  if (!found.occurrences)
    return select(found, findWord(index, word, found.entries), found.earlierInside);
  const { pairs, text } = index;
  const occurrences = extendOccurrences(pairs, text, found.occurrences, word, known);
  return select(found, groupWithin(index, occurrences, found.entries), found.earlierInside);
}

/** A new last word: the previous last one joins the earlier words. */
function addWord(index: SearchIndex<unknown>, found: Found | undefined, word: string): Found {
  if (!found) return select(undefined, findWord(index, word));
  const { places, earlierInside } = found;
  const inside = new Uint8Array(places.length);
  for (let at = 0; at < inside.length; at++) {
    const before = earlierInside === undefined ? 0 : earlierInside[at];
    inside[at] = before | (places[at] === INSIDE_WORD ? 1 : 0);
  }
  return select(found, findWord(index, word, found.entries), inside);
}

function longestWord(words: readonly string[]): number {
  let longest = 0;
  for (let word = 1; word < words.length; word++) {
    if (words[word].length > words[longest].length) longest = word;
  }
  return longest;
}

/** A fresh search: the longest word first (fewest candidates), the last word last. */
function fresh(index: SearchIndex<unknown>, words: readonly string[]): Found {
  const longest = longestWord(words);
  let found = addWord(index, undefined, words[longest]);
  if (words.length === 1) return found;
  for (let word = 0; word < words.length; word++) {
    // The longest word is looked up again when last: its occurrences serve the next letter.
    if (word !== longest || word === words.length - 1) found = addWord(index, found, words[word]);
  }
  return found;
}

/** Whether `words` continue `previous` (its words, the last one maybe longer, then more). */
function continues(previous: readonly string[], words: readonly string[]): boolean {
  const last = previous.length - 1;
  if (last < 0 || words.length <= last || !words[last].startsWith(previous[last])) return false;
  for (let word = 0; word < last; word++) if (words[word] !== previous[word]) return false;
  return true;
}

/**
 * The entries matching a normalised query. When the query extends the previous one over the
 * same index, only the previous matches are examined, at the occurrences of their last word.
 */
export function matchEntries(
  index: SearchIndex<unknown>,
  query: string,
  previous?: IndexMatches,
): IndexMatches {
  const words = query.split(" ").filter(Boolean);
  let found: Found;
  if (words.length === 0) found = { entries: new Int32Array(0), places: new Uint8Array(0) };
  else if (previous?.index === index && continues(previous.words, words)) {
    const last = previous.words.length - 1;
    found = previous;
    if (words[last] !== previous.words[last])
      found = extendLast(index, found, previous.words[last].length, words[last]);
    for (let word = last + 1; word < words.length; word++)
      found = addWord(index, found, words[word]);
  } else found = fresh(index, words);
  const { entries, places, occurrences, earlierInside } = found;
  return { index, query, words, entries, places, occurrences, earlierInside };
}
