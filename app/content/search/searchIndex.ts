// One search index per catalog kind: each entry's key and haystack, and all haystacks joined
// into one text scanned by substring search. Built once per list object.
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

export interface SearchIndex<E> {
  kind: "live" | "movies" | "series";
  entries: E[];
  keys: string[];
  haystacks: string[];
  /** Every haystack followed by a line feed. */
  text: string;
  /** Start of each entry in `text`, and the text's length at the end. */
  starts: Int32Array;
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
  const parts: string[] = new Array(keys.length);
  let offset = 0;
  for (let index = 0; index < keys.length; index++) {
    const key = keys[index];
    const year = years[index];
    const haystack = year === undefined ? key : key ? `${key} ${year}` : String(year);
    parts[index] = haystack + "\n";
    starts[index] = offset;
    offset += haystack.length + 1;
  }
  starts[keys.length] = offset;
  // Keys and haystacks become views into the joined text: flat (substring search never has to
  // flatten a built-up string during a keystroke) and without a second copy of the characters.
  const text = parts.join("");
  const haystacks: string[] = new Array(keys.length);
  for (let index = 0; index < keys.length; index++) {
    const start = starts[index];
    haystacks[index] = text.slice(start, starts[index + 1] - 1);
    if (keys[index]) keys[index] = text.slice(start, start + keys[index].length);
  }
  return {
    kind,
    entries,
    keys,
    haystacks,
    text,
    starts,
    categoryLanguages: languagesOf(categories),
    versions,
  };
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

/** Below this length a substring is a copy of its characters, from it on a view (V8). */
const VIEW_FROM_LENGTH = 13;
const VIEW_BYTES = 32;

function pieceBytes(piece: string): number {
  return piece.length >= VIEW_FROM_LENGTH ? VIEW_BYTES : 16 + piece.length * 2;
}

/** Approximate bytes an index holds: its text (two bytes a unit), its views and tables. */
export function indexBytes(index: SearchIndex<unknown>): number {
  const { starts, categories, languages } = index.versions;
  let bytes = index.text.length * 2 + index.starts.byteLength;
  bytes += starts.byteLength + categories.byteLength + (languages?.byteLength ?? 0);
  for (let i = 0; i < index.keys.length; i++)
    bytes += pieceBytes(index.keys[i]) + pieceBytes(index.haystacks[i]);
  return bytes + index.entries.length * 16;
}

/** Which index to build next while the search screen is open: live, then films, then series. */
export function nextIndexToBuild(built: { live: boolean; movies: boolean; series: boolean }) {
  return !built.live ? "live" : !built.movies ? "movies" : !built.series ? "series" : undefined;
}
