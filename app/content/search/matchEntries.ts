// Finds the entries of an index whose haystack holds every word of a query.
import type { SearchIndex } from "./searchIndex";

/** The entries of one index that matched one normalised query, for narrowing the next. */
export interface IndexMatches {
  index: SearchIndex<unknown>;
  query: string;
  entries: Int32Array;
  /** The match class of each entry once ranked (`UNKNOWN_CLASS` before). */
  classes?: Uint8Array;
  /**
   * The classes the same entries had for the shorter query this one narrowed: an entry that
   * held a word only inside words still does for the longer query.
   */
  earlierClasses?: Uint8Array;
}

/** No class known for the entry. */
export const UNKNOWN_CLASS = 255;

function holdsAll(haystack: string, words: readonly string[], skip: number): boolean {
  for (let word = 0; word < words.length; word++) {
    if (word !== skip && !haystack.includes(words[word])) return false;
  }
  return true;
}

function longestWord(words: readonly string[]): number {
  let longest = 0;
  for (let word = 1; word < words.length; word++) {
    if (words[word].length > words[longest].length) longest = word;
  }
  return longest;
}

/** Scans the joined text for the longest word, each entry once, then checks the other words. */
function scan(index: SearchIndex<unknown>, words: readonly string[]): Int32Array {
  const { text, starts, haystacks } = index;
  const longest = longestWord(words);
  const needle = words[longest];
  const last = haystacks.length;
  const found = new Int32Array(last);
  let count = 0;
  let entry = 0;
  let at = text.indexOf(needle);
  while (at >= 0) {
    // Hits come in text order: move to the entry holding this one (binary search on long jumps).
    if (starts[entry + 1] <= at) {
      let low = entry + 1;
      let high = last - 1;
      while (low < high) {
        const middle = (low + high + 1) >>> 1;
        if (starts[middle] <= at) low = middle;
        else high = middle - 1;
      }
      entry = low;
    }
    if (words.length === 1 || holdsAll(haystacks[entry], words, longest)) found[count++] = entry;
    if (++entry >= last) break;
    at = text.indexOf(needle, starts[entry]);
  }
  return found.slice(0, count);
}

/**
 * The words of `words` that the previous matches may lack: every earlier match holds each word
 * of the previous query already, so a word met there again needs no second look.
 */
function newWords(words: readonly string[], previousQuery: string): string[] {
  const known = new Set(previousQuery.split(" "));
  return words.filter((word) => !known.has(word));
}

/** The previous matches that also hold every word, with the classes they had. */
function narrow(
  index: SearchIndex<unknown>,
  previous: IndexMatches,
  words: readonly string[],
  query: string,
): IndexMatches {
  const classes = previous.classes;
  if (words.length === 0)
    return { index, query, entries: previous.entries, earlierClasses: classes };
  const { haystacks } = index;
  const entries = previous.entries;
  const kept = new Int32Array(entries.length);
  const keptClasses = classes ? new Uint8Array(entries.length) : undefined;
  let count = 0;
  for (let at = 0; at < entries.length; at++) {
    const entry = entries[at];
    if (!holdsAll(haystacks[entry], words, -1)) continue;
    if (keptClasses) keptClasses[count] = classes![at];
    kept[count++] = entry;
  }
  return {
    index,
    query,
    entries: kept.slice(0, count),
    earlierClasses: keptClasses?.slice(0, count),
  };
}

/**
 * The entries matching a normalised query. When the query extends the previous one over the
 * same index, only the previous matches are examined: they hold every earlier word already.
 */
export function matchEntries(
  index: SearchIndex<unknown>,
  query: string,
  previous?: IndexMatches,
): IndexMatches {
  const words = query.split(" ").filter(Boolean);
  if (words.length === 0) return { index, query, entries: new Int32Array(0) };
  if (previous && previous.index === index && query.startsWith(previous.query)) {
    return narrow(index, previous, newWords(words, previous.query), query);
  }
  return { index, query, entries: scan(index, words) };
}
