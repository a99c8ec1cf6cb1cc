// Recognises the versions of one work in a film or series list: the same TMDB id, or the same
// title key and year; a name shared by copies with and without TMDB id joins the TMDB group.
import type { Category, Movie, Series } from "../../provider/types";
import {
  analyseTitle,
  categoryTags,
  filmYear,
  itemTags,
  seriesYear,
  versionScore,
  type FoundTags,
} from "../titles";
import { filmTmdbId, seriesTmdbId } from "./tmdbId";
import type { FilmGroups, SeriesGroups, Version, VersionGroup } from "./types";

interface GroupReader<T> {
  yearOf(item: T): number | undefined;
  tmdbOf(item: T): string | undefined;
  /** Films keep their title key and year on each version. */
  keepsTitle: boolean;
}

/** Marks a name key seen with two different TMDB ids. */
const AMBIGUOUS = "";

function tagsByCategory(categories: readonly Category[]): Map<string, FoundTags> {
  const tags = new Map<string, FoundTags>();
  for (const category of categories) {
    tags.set(String(category.category_id), categoryTags(String(category.category_name ?? "")));
  }
  return tags;
}

function byScoreThenPosition<T>(a: Version<T>, b: Version<T>): number {
  return b.score - a.score || a.index - b.index;
}

/** Every item's version, in list order, sharing group objects. */
function groupVersions<T extends { name: unknown; category_id?: unknown }>(
  list: readonly T[],
  categories: readonly Category[],
  reader: GroupReader<T>,
): Version<T>[] {
  const categoryTagsById = tagsByCategory(categories);
  const groups = new Map<string, VersionGroup<T>>();
  const tmdbOfName = new Map<string, string>();
  const versions: Version<T>[] = new Array(list.length);

  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    const hint = reader.yearOf(item);
    const name = typeof item.name === "string" ? item.name : String(item.name ?? "");
    const analysis = analyseTitle(name, hint);
    const category =
      item.category_id == null ? undefined : categoryTagsById.get(String(item.category_id));
    const tags = itemTags(analysis, category);
    const year = hint ?? analysis.year;
    const nameKey = analysis.key && year !== undefined ? `n:${analysis.key}|${year}` : undefined;
    const tmdb = reader.tmdbOf(item);
    const tmdbKey = tmdb === undefined ? undefined : "t:" + tmdb;
    if (nameKey !== undefined && tmdbKey !== undefined) {
      const paired = tmdbOfName.get(nameKey);
      if (paired === undefined) tmdbOfName.set(nameKey, tmdbKey);
      else if (paired !== tmdbKey) tmdbOfName.set(nameKey, AMBIGUOUS);
    }

    const key = tmdbKey ?? nameKey ?? null;
    let group = key === null ? undefined : groups.get(key);
    if (!group) {
      group = { key, versions: [] };
      if (key !== null) groups.set(key, group);
    }
    // One object shape for every version of a kind keeps property access monomorphic.
    const version: Version<T> = reader.keepsTitle
      ? { item, tags, score: versionScore(tags), group, index, title: analysis.key, year }
      : { item, tags, score: versionScore(tags), group, index };
    group.versions.push(version);
    versions[index] = version;
  }

  for (const [nameKey, tmdbKey] of tmdbOfName) {
    if (tmdbKey === AMBIGUOUS) continue;
    const nameGroup = groups.get(nameKey);
    const tmdbGroup = groups.get(tmdbKey);
    if (!nameGroup || !tmdbGroup) continue;
    for (const version of nameGroup.versions) {
      version.group = tmdbGroup;
      tmdbGroup.versions.push(version);
    }
    groups.delete(nameKey);
  }
  for (const group of groups.values()) {
    if (group.versions.length > 1) group.versions.sort(byScoreThenPosition);
  }
  return versions;
}

const filmReader: GroupReader<Movie> = { yearOf: filmYear, tmdbOf: filmTmdbId, keepsTitle: true };
const seriesReader: GroupReader<Series> = {
  yearOf: seriesYear,
  tmdbOf: seriesTmdbId,
  keepsTitle: false,
};

export function computeFilmGroups(
  list: readonly Movie[],
  categories: readonly Category[],
): FilmGroups {
  const versions = groupVersions(list, categories, filmReader);
  const byItem = new Map<Movie, Version<Movie>>();
  const byId = new Map<number, VersionGroup<Movie>>();
  for (const version of versions) {
    byItem.set(version.item, version);
    if (!byId.has(version.item.stream_id)) byId.set(version.item.stream_id, version.group);
  }
  return { byItem, byId };
}

export function computeSeriesGroups(
  list: readonly Series[],
  categories: readonly Category[],
): SeriesGroups {
  const byId = new Map<number, Version<Series>>();
  for (const version of groupVersions(list, categories, seriesReader)) {
    if (!byId.has(version.item.series_id)) byId.set(version.item.series_id, version);
  }
  return { byId };
}
