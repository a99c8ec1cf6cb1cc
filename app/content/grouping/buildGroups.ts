// Recognises the versions of one work in a film or series list: the same TMDB id, or the same
// title key and year; a name shared by copies with and without TMDB id joins the TMDB group.
import type { Category, Movie, Series } from "../../provider/types";
import {
  analyseTitle,
  categoryTags,
  filmYear,
  itemTags,
  seriesYear,
  VERSION_LANGUAGES,
  versionScore,
  type FoundTags,
  type VersionTags,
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

/** One tags object per combination of quality, HDR mark and language (5 × 3 × 8). */
const sharedTagsBySlot: (VersionTags | undefined)[] = new Array(5 * 3 * 8);

/**
 * The shared, never changed tags object equal to `tags`: a catalog holds a few dozen
 * combinations, so its versions need not keep one object each.
 */
function sharedTags(tags: VersionTags): VersionTags {
  const hdr = tags.hdr === undefined ? 0 : tags.hdr === "HDR" ? 1 : 2;
  const language = tags.language === undefined ? 0 : VERSION_LANGUAGES.indexOf(tags.language) + 1;
  const slot = (tags.quality * 3 + hdr) * 8 + language;
  return (sharedTagsBySlot[slot] ??= tags);
}

/** Above this many versions a group is ordered by the built-in sort. */
const INSERTION_SORT_LIMIT = 32;

/**
 * Orders a group's versions by score (highest first), then list position. Groups mostly hold
 * a few versions: an insertion sort in place, without the work arrays of the built-in sort.
 */
function sortByScoreThenPosition<T>(versions: Version<T>[]): void {
  if (versions.length > INSERTION_SORT_LIMIT) {
    versions.sort((a, b) => b.score - a.score || a.index - b.index);
    return;
  }
  for (let at = 1; at < versions.length; at++) {
    const version = versions[at];
    let to = at;
    while (to > 0 && comesFirst(version, versions[to - 1])) {
      versions[to] = versions[to - 1];
      to--;
    }
    versions[to] = version;
  }
}

function comesFirst<T>(a: Version<T>, b: Version<T>): boolean {
  return a.score > b.score || (a.score === b.score && a.index < b.index);
}

/** Every item's version, in list order, sharing group objects. */
function groupVersions<T extends { name: unknown; category_id?: unknown }>(
  list: readonly T[],
  categories: readonly Category[],
  reader: GroupReader<T>,
): Version<T>[] {
  const categoryTagsById = tagsByCategory(categories);
  // TMDB groups by the id's digits (the provider's own text, hashed once), name groups by key.
  const tmdbGroups = new Map<string, VersionGroup<T>>();
  const nameGroups = new Map<string, VersionGroup<T>>();
  const tmdbOfName = new Map<string, string>();
  const versions: Version<T>[] = new Array(list.length);

  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    const hint = reader.yearOf(item);
    const name = typeof item.name === "string" ? item.name : String(item.name ?? "");
    const analysis = analyseTitle(name, hint);
    const category =
      item.category_id == null ? undefined : categoryTagsById.get(String(item.category_id));
    const tags = sharedTags(itemTags(analysis, category));
    const year = hint ?? analysis.year;
    const nameKey = analysis.key && year !== undefined ? `n:${analysis.key}|${year}` : undefined;
    const tmdb = reader.tmdbOf(item);
    if (nameKey !== undefined && tmdb !== undefined) {
      const paired = tmdbOfName.get(nameKey);
      if (paired === undefined) tmdbOfName.set(nameKey, tmdb);
      else if (paired !== tmdb) tmdbOfName.set(nameKey, AMBIGUOUS);
    }

    const groups = tmdb !== undefined ? tmdbGroups : nameGroups;
    const lookup = tmdb ?? nameKey;
    const found = lookup === undefined ? undefined : groups.get(lookup);
    const group: VersionGroup<T> = found ?? {
      key: tmdb !== undefined ? "t:" + tmdb : (nameKey ?? null),
      versions: [],
    };
    // One object shape for every version of a kind keeps property access monomorphic.
    const version: Version<T> = reader.keepsTitle
      ? { item, tags, score: versionScore(tags), group, index, title: analysis.key, year }
      : { item, tags, score: versionScore(tags), group, index };
    if (found) found.versions.push(version);
    else {
      // Most works have one version: an array of exactly one, not an empty one grown by push.
      group.versions = [version];
      if (lookup !== undefined) groups.set(lookup, group);
    }
    versions[index] = version;
  }

  for (const [nameKey, tmdb] of tmdbOfName) {
    if (tmdb === AMBIGUOUS) continue;
    const nameGroup = nameGroups.get(nameKey);
    const tmdbGroup = tmdbGroups.get(tmdb);
    if (!nameGroup || !tmdbGroup) continue;
    for (const version of nameGroup.versions) {
      version.group = tmdbGroup;
      tmdbGroup.versions.push(version);
    }
    nameGroups.delete(nameKey);
  }
  for (const groups of [tmdbGroups, nameGroups]) {
    for (const group of groups.values()) {
      if (group.versions.length > 1) sortByScoreThenPosition(group.versions);
    }
  }
  return versions;
}

const filmReader: GroupReader<Movie> = { yearOf: filmYear, tmdbOf: filmTmdbId, keepsTitle: true };
const seriesReader: GroupReader<Series> = {
  yearOf: seriesYear,
  tmdbOf: seriesTmdbId,
  keepsTitle: false,
};

function mapByItem(inOrder: readonly Version<Movie>[]): Map<Movie, Version<Movie>> {
  const byItem = new Map<Movie, Version<Movie>>();
  for (const version of inOrder) byItem.set(version.item, version);
  return byItem;
}

function mapById(inOrder: readonly Version<Movie>[]): Map<number, VersionGroup<Movie>> {
  const byId = new Map<number, VersionGroup<Movie>>();
  for (const { item, group } of inOrder) {
    if (!byId.has(item.stream_id)) byId.set(item.stream_id, group);
  }
  return byId;
}

export function computeFilmGroups(
  list: readonly Movie[],
  categories: readonly Category[],
): FilmGroups {
  const inOrder = groupVersions(list, categories, filmReader);
  // The maps are built when first read: the catalog worker packs the versions in list order and
  // never reads them, and the grouped list itself finds its versions by position. Own getters,
  // so that a structured clone still copies the maps.
  let byItem: Map<Movie, Version<Movie>> | undefined;
  let byId: Map<number, VersionGroup<Movie>> | undefined;
  return {
    inOrder,
    get byItem() {
      return (byItem ??= mapByItem(inOrder));
    },
    get byId() {
      return (byId ??= mapById(inOrder));
    },
  };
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
