// The catalog search: matches per kind, ranked by match class, viewer rank and key length into
// one numeric sort key, at most 60 results per kind.
import type { LiveStream, Movie, Series } from "../../provider/types";
import type { Version } from "../grouping";
import { AT_START, INSIDE_WORD, matchEntries, type IndexMatches } from "./matchEntries";
import { entryRanker, MAX_RANK } from "./entryRanks";
import { normaliseSearchText, queryCounts } from "./normalise";
import type { SearchIndex, VersionEntry } from "./searchIndex";
import { allowedVersions, bestSeriesVersion, type SearchVisibility } from "./visibility";

export const MAX_RESULTS = 60;
const EQUAL = 0;
const PREFIX = 1;
const WORD_STARTS = 2;
const INSIDE_WORDS = 3;
const MAX_KEY_LENGTH = 511;
/** Entry positions occupy the low 24 bits of a sort key. */
const ENTRY_BITS = 2 ** 24;

export interface SearchHit<T> {
  /** The item shown (for films, the first allowed version; for series, the best one). */
  item: T;
  /** Films and series: the allowed versions of the work. */
  versions?: readonly T[];
  /** Films: the group key when several versions are allowed, else the `stream_id`. */
  id: number | string;
  /** 0 exact, 1 prefix, 2 word starts, 3 inside words. */
  matchClass: number;
  rank: number;
}

export interface KindResults<T> {
  hits: SearchHit<T>[];
  /** All visible matches, of which `hits` are the first 60. */
  total: number;
  matches: IndexMatches;
}

export interface SearchIndexes {
  live?: SearchIndex<LiveStream>;
  movies?: SearchIndex<VersionEntry<Movie>>;
  series?: SearchIndex<VersionEntry<Series>>;
}

export interface SearchResults {
  /** The normalised query the results are for ("" when it did not count). */
  query: string;
  live?: KindResults<LiveStream>;
  movies?: KindResults<Movie>;
  series?: KindResults<Series>;
}

/** One number that orders by class, rank, key length and entry, and names the entry. */
export function sortKey(matchClassValue: number, rank: number, keyLength: number, entry: number) {
  const high =
    (matchClassValue * (MAX_RANK + 1) + Math.min(rank, MAX_RANK)) * (MAX_KEY_LENGTH + 1) +
    Math.min(keyLength, MAX_KEY_LENGTH);
  return high * ENTRY_BITS + entry;
}

type HitMaker<E, T> = (entry: E, matchClass: number, rank: number) => SearchHit<T>;

/** Unknown rank in the per-entry rank cache. */
const UNRANKED = -2;
const rankCaches = new WeakMap<SearchVisibility, WeakMap<object, Int8Array>>();

/**
 * The ranks of an index's entries for one visibility context, filled as entries are met: the
 * keystrokes of one query (and later queries) rank each entry once. Callers keep the context
 * object while the hidden categories, viewer and languages stay the same.
 */
function rankCache(index: SearchIndex<unknown>, visibility: SearchVisibility): Int8Array {
  let perIndex = rankCaches.get(visibility);
  if (!perIndex) rankCaches.set(visibility, (perIndex = new WeakMap()));
  let ranks = perIndex.get(index);
  if (!ranks) perIndex.set(index, (ranks = new Int8Array(index.entries.length).fill(UNRANKED)));
  return ranks;
}

/**
 * Keeps the smallest sort keys met, in order: a bounded insertion list, so that a keystroke
 * matching a hundred thousand entries orders sixty of them, not all.
 */
class SmallestKeys {
  readonly keys: Float64Array;
  count = 0;

  constructor(readonly limit: number) {
    this.keys = new Float64Array(limit);
  }

  get full(): boolean {
    return this.count === this.limit;
  }

  /** The match class of the largest key kept. */
  get worstClass(): number {
    return Math.floor(this.keys[this.count - 1] / ENTRY_BITS / PER_CLASS);
  }

  offer(key: number): void {
    const keys = this.keys;
    let at = this.count;
    if (at === this.limit) {
      if (key >= keys[at - 1]) return;
      at--;
    } else this.count++;
    while (at > 0 && keys[at - 1] > key) {
      keys[at] = keys[at - 1];
      at--;
    }
    keys[at] = key;
  }
}

const PER_RANK = MAX_KEY_LENGTH + 1;
const PER_CLASS = (MAX_RANK + 1) * PER_RANK;

/**
 * 0 when key or haystack equals the query, 1 when one starts with it, 2 when each word starts
 * a word of the haystack, 3 otherwise; read from where the words were found.
 */
function classOf(
  index: SearchIndex<unknown>,
  matches: IndexMatches,
  at: number,
  entry: number,
): number {
  const place = matches.places[at];
  const inside = matches.earlierInside;
  if (place === INSIDE_WORD || (inside !== undefined && inside[at] === 1)) return INSIDE_WORDS;
  const { query } = matches;
  const start = index.starts[entry];
  const atStart =
    matches.words.length === 1 ? place === AT_START : index.text.startsWith(query, start);
  if (!atStart) return WORD_STARTS;
  const haystackLength = index.starts[entry + 1] - start - 1;
  return index.keyLengths[entry] === query.length || haystackLength === query.length
    ? EQUAL
    : PREFIX;
}

function rankMatches<E, T>(
  index: SearchIndex<E>,
  query: string,
  previous: IndexMatches | undefined,
  visibility: SearchVisibility,
  hitOf: HitMaker<E, T>,
): KindResults<T> {
  const any = index as SearchIndex<unknown>;
  const matches = matchEntries(any, query, previous);
  const ranks = rankCache(any, visibility);
  let rankOf: ((entry: number) => number) | undefined;
  const best = new SmallestKeys(MAX_RESULTS);
  const { entries, places } = matches;
  const { keyLengths } = index;
  let count = 0;
  for (let at = 0; at < entries.length; at++) {
    const entry = entries[at];
    let rank = ranks[entry];
    if (rank === UNRANKED) {
      rankOf ??= entryRanker(any, visibility);
      ranks[entry] = rank = rankOf(entry);
    }
    if (rank < 0) continue;
    count++;
    // Inside words and the list full of better keys: no need to read the class exactly.
    if (places[at] === INSIDE_WORD && best.full && best.worstClass < INSIDE_WORDS) continue;
    best.offer(sortKey(classOf(any, matches, at, entry), rank, keyLengths[entry], entry));
  }
  const hits: SearchHit<T>[] = [];
  for (let position = 0; position < best.count; position++) {
    const value = best.keys[position];
    const entry = value % ENTRY_BITS;
    const high = (value - entry) / ENTRY_BITS;
    const cls = Math.floor(high / PER_CLASS);
    const rank = Math.floor((high % PER_CLASS) / PER_RANK);
    hits.push(hitOf(index.entries[entry], cls, rank));
  }
  return { hits, total: count, matches };
}

interface VersionKind<T> {
  hidden: ReadonlySet<string>;
  kids: boolean;
  shownOf(allowed: readonly Version<T>[]): Version<T>;
  idOf(item: T): number;
  /** Films name a result with several allowed versions by its group key. */
  groupId: boolean;
}

/** Films and series: works with at least one version this viewer may see. */
function versionResults<T extends Movie | Series>(
  index: SearchIndex<VersionEntry<T>>,
  query: string,
  previous: IndexMatches | undefined,
  visibility: SearchVisibility,
  kind: VersionKind<T>,
): KindResults<T> {
  const allowedOf = (entry: VersionEntry<T>) => allowedVersions(entry, kind.hidden, kind.kids);
  return rankMatches<VersionEntry<T>, T>(index, query, previous, visibility, (entry, cls, rank) => {
    const allowed = allowedOf(entry);
    return versionHit(kind.shownOf(allowed), allowed, cls, rank, kind.idOf, kind.groupId);
  });
}

function versionHit<T extends Movie | Series>(
  shown: Version<T>,
  allowed: readonly Version<T>[],
  matchClassValue: number,
  rank: number,
  idOf: (item: T) => number,
  groupId: boolean,
): SearchHit<T> {
  const key = groupId ? shown.group.key : null;
  return {
    item: shown.item,
    versions: allowed.map((version) => version.item),
    id: allowed.length > 1 && key !== null ? key : idOf(shown.item),
    matchClass: matchClassValue,
    rank,
  };
}

/**
 * Searches every index given for a query. `previous` (the results of the query before) lets
 * a longer query narrow the earlier matches instead of scanning again.
 */
export function searchCatalog(
  indexes: SearchIndexes,
  rawQuery: string,
  visibility: SearchVisibility,
  previous?: SearchResults,
): SearchResults {
  if (!queryCounts(rawQuery)) return { query: "" };
  const query = normaliseSearchText(rawQuery);
  const results: SearchResults = { query };
  const { live, movies, series } = indexes;
  if (live) {
    results.live = rankMatches<LiveStream, LiveStream>(
      live,
      query,
      previous?.live?.matches,
      visibility,
      (channel, cls, rank) => ({ item: channel, id: channel.stream_id, matchClass: cls, rank }),
    );
  }
  if (movies) {
    results.movies = versionResults(movies, query, previous?.movies?.matches, visibility, {
      hidden: visibility.hidden.movies,
      kids: visibility.kids,
      shownOf: (allowed) => allowed[0],
      idOf: (movie) => movie.stream_id,
      groupId: true,
    });
  }
  if (series) {
    const best = (allowed: readonly Version<Series>[]) =>
      bestSeriesVersion(allowed, visibility, series.categoryLanguages);
    results.series = versionResults(series, query, previous?.series?.matches, visibility, {
      hidden: visibility.hidden.series,
      kids: visibility.kids,
      shownOf: (allowed) => best(allowed).version,
      idOf: (item) => item.series_id,
      groupId: false,
    });
  }
  return results;
}

/** Catch-up history entries whose programme title and channel name hold every query word. */
export function searchReplays<T>(
  entries: readonly T[],
  rawQuery: string,
  textOf: (entry: T) => string,
): T[] {
  const words = normaliseSearchText(rawQuery).split(" ").filter(Boolean);
  if (words.length === 0) return [];
  return entries.filter((entry) => {
    const text = normaliseSearchText(textOf(entry));
    return words.every((word) => text.includes(word));
  });
}
