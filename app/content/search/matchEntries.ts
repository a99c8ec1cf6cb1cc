// Finds the entries of an index whose haystack holds every word of a query.
import type { SearchIndex } from "./searchIndex";

/** The entries of one index that matched one normalised query, for narrowing the next. */
export interface IndexMatches {
  index: SearchIndex<unknown>;
  query: string;
  entries: Int32Array;
}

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
  const found: number[] = [];
  const last = haystacks.length;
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
    if (words.length === 1 || holdsAll(haystacks[entry], words, longest)) found.push(entry);
    if (++entry >= last) break;
    at = text.indexOf(needle, starts[entry]);
  }
  return Int32Array.from(found);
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
    const narrowed = previous.entries.filter((entry) =>
      holdsAll(index.haystacks[entry], words, -1),
    );
    return { index, query, entries: narrowed };
  }
  return { index, query, entries: scan(index, words) };
}
