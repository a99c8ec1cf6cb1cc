// One search index per catalog kind: the haystacks of its entries joined into one text, and where
// each pair of letters occurs in it. Built once per list object.
import type { Category, LiveStream, Movie, Series } from "../../provider/types";
import {
  filmVersionOf,
  memoPerList,
  type FilmGroups,
  type SeriesGroups,
  type Version,
} from "../grouping";
import { analyseTitle, categoryLanguage, filmYear, seriesYear } from "../titles";
import { itemName } from "../sorting";
import { versionTable, type VersionTable } from "./entryRanks";
import { normaliseSearchText, replaceLigatures } from "./normalise";
import { buildLetterMasks, type LetterMasks } from "./letterMasks";
import { buildPairTable, pairTableBytes, type PairTable } from "./pairTable";

export interface SearchIndex<E> {
  kind: "live" | "movies" | "series";
  entries: E[];
  /**
   * Every entry's haystack (its key, then a space and the year when a year is known; the year
   * alone when the key is empty), each followed by a line feed.
   */
  text: string;
  /** Start of each entry in `text`, and the text's length at the end. */
  starts: Int32Array;
  /** Length of each entry's key, which begins its haystack. */
  keyLengths: Uint16Array;
  /** Where each pair of adjacent letters occurs in `text`. */
  pairs: PairTable;
  /** Which letters each haystack holds. */
  letters: LetterMasks;
  /** Category id to its category language (the live and series visibility ranks). */
  categoryLanguages: Map<string, string | undefined>;
  /** The categories (and film languages) of each entry's versions, numbered for ranking. */
  versions: VersionTable;
}

/** A film or series entry: the versions of one work (or one item alone), best first. */
export type VersionEntry<T> = readonly Version<T>[];

/** A separator line used as a name ('-----', '═══ SPORT ═══') never matches. */
const SEPARATOR_LINE = /([-=_~*#─━═▬])\1\1/;

function searchKey(name: string, titleKey: string): string {
  return titleKey ? replaceLigatures(titleKey) : normaliseSearchText(name);
}

function languagesOf(categories: readonly Category[]): Map<string, string | undefined> {
  const languages = new Map<string, string | undefined>();
  for (const category of categories) {
    languages.set(
      String(category.category_id),
      categoryLanguage(String(category.category_name ?? "")),
    );
  }
  return languages;
}

function assemble<E>(
  kind: SearchIndex<E>["kind"],
  entries: E[],
  keys: string[],
  years: (number | undefined)[],
  categories: readonly Category[],
  versions: VersionTable,
): SearchIndex<E> {
  const starts = new Int32Array(keys.length + 1);
  const keyLengths = new Uint16Array(keys.length);
  const parts: string[] = new Array(keys.length);
  let offset = 0;
  for (let index = 0; index < keys.length; index++) {
    const key = keys[index];
    const year = years[index];
    const haystack = year === undefined ? key : key ? `${key} ${year}` : String(year);
    parts[index] = haystack + "\n";
    starts[index] = offset;
    keyLengths[index] = Math.min(key.length, 0xffff);
    offset += haystack.length + 1;
  }
  starts[keys.length] = offset;
  const text = parts.join("");
  return {
    kind,
    entries,
    text,
    starts,
    keyLengths,
    pairs: buildPairTable(text),
    letters: buildLetterMasks(text, starts),
    categoryLanguages: languagesOf(categories),
    versions,
  };
}

/** The key of an entry (the start of its haystack). */
export function entryKey(index: SearchIndex<unknown>, entry: number): string {
  const start = index.starts[entry];
  return index.text.slice(start, start + index.keyLengths[entry]);
}

function versionKey<T extends { name: unknown }>(version: Version<T>, year: number | undefined) {
  const name = itemName(version.item);
  return searchKey(name, version.title ?? analyseTitle(name, year).key);
}

function buildLiveIndex(list: readonly LiveStream[], categories: readonly Category[]) {
  const keys: string[] = new Array(list.length);
  for (let index = 0; index < list.length; index++) {
    const name = itemName(list[index]);
    keys[index] = SEPARATOR_LINE.test(name) ? "" : searchKey(name, analyseTitle(name).key);
  }
  const entries = [...list];
  const versions = versionTable(entries, (channel) => [{ item: channel }], false);
  return assemble("live", entries, keys, [], categories, versions);
}

/** The live channels' index, one entry per channel. */
export const liveSearchIndex = memoPerList(buildLiveIndex);

function buildVersionIndex<T extends { name: unknown; category_id?: unknown }>(
  kind: "movies" | "series",
  list: readonly T[],
  versionOf: (item: T, position: number) => Version<T> | undefined,
  yearOf: (item: T) => number | undefined,
  categories: readonly Category[],
) {
  const entries: VersionEntry<T>[] = [];
  const keys: string[] = [];
  const years: (number | undefined)[] = [];
  const seen = new Set<object>();
  for (let position = 0; position < list.length; position++) {
    const item = list[position];
    const version = versionOf(item, position);
    if (!version) continue;
    const group = version.group;
    if (group.key !== null) {
      if (seen.has(group)) continue;
      seen.add(group);
    }
    const versions = group.key !== null ? group.versions : [version];
    const first = versions[0];
    let year: number | undefined;
    for (const member of versions) {
      year = member.year ?? yearOf(member.item);
      if (year !== undefined) break;
    }
    const separator = SEPARATOR_LINE.test(itemName(first.item));
    entries.push(versions);
    keys.push(separator ? "" : versionKey(first, first.year ?? yearOf(first.item)));
    years.push(separator ? undefined : year);
  }
  const versions = versionTable(entries, (entry) => entry, kind === "movies");
  return assemble(kind, entries, keys, years, categories, versions);
}

/**
 * The films' index: one entry per group of versions, one per film without group. Groups are
 * made for one categories list, so the groups object stands for both.
 */
export const filmSearchIndex = memoPerList(
  (list: readonly Movie[], groups: FilmGroups, categories: readonly Category[]) =>
    buildVersionIndex("movies", list, filmVersionOf(groups), filmYear, categories),
);

/** The series' index: one entry per group of versions, one per series without group. */
export const seriesSearchIndex = memoPerList(
  (list: readonly Series[], groups: SeriesGroups, categories: readonly Category[]) =>
    buildVersionIndex(
      "series",
      list,
      (series) => groups.byId.get(series.series_id),
      seriesYear,
      categories,
    ),
);

/** Approximate bytes an index holds: its text, its tables and the entry list. */
export function indexBytes(index: SearchIndex<unknown>): number {
  const { starts, categories, languages } = index.versions;
  // A text with no unit above U+00FF is stored one byte a unit.
  const unitBytes = /[\u0100-\uffff]/.test(index.text) ? 2 : 1;
  let bytes = index.text.length * unitBytes + index.starts.byteLength + index.keyLengths.byteLength;
  bytes += starts.byteLength + categories.byteLength + (languages?.byteLength ?? 0);
  bytes += index.letters.all.byteLength + index.letters.wordStarts.byteLength;
  return bytes + pairTableBytes(index.pairs) + index.entries.length * 16;
}

/** Which index to build next while the search screen is open: live, then films, then series. */
export function nextIndexToBuild(built: { live: boolean; movies: boolean; series: boolean }) {
  return !built.live ? "live" : !built.movies ? "movies" : !built.series ? "series" : undefined;
}
