// Unpacking a worker parcel on the interface thread: slices parsed one by one and version
// records rebuilt from the packed arrays, yielding to the event loop in between so that the
// window stays responsive while hundreds of thousands of items arrive.
import type { AccountInfo, CatalogKind, Category, LiveStream, Movie, Series } from "../types";
import {
  versionScore,
  type FilmGroups,
  type Quality,
  type SeriesGroups,
  type Version,
  type VersionGroup,
  type VersionTags,
} from "./grouping";
import { HDR_CODES, LANGUAGE_CODES } from "./packing";
import { parseStringList } from "./stringList";
import { SLICE_SIZE, type CatalogParcel, type PackedGroups } from "./protocol";
import { yieldNow } from "./yieldNow";

export type UnpackedCatalog =
  | {
      kind: "live";
      categories: Category[];
      items: LiveStream[];
      accountInfo: AccountInfo | null;
    }
  | { kind: "movies"; categories: Category[]; items: Movie[]; groups: FilmGroups | null }
  | { kind: "series"; categories: Category[]; items: Series[]; groups: SeriesGroups | null };

export type Yield = () => Promise<void>;

async function parseSlices<T>(slices: string[], pause: Yield): Promise<T[]> {
  const items: T[] = [];
  for (let at = 0; at < slices.length; at++) {
    const part = JSON.parse(slices[at]) as T[];
    slices[at] = ""; // the text is not needed again: its memory can go at once
    for (let i = 0; i < part.length; i++) items.push(part[i]);
    await pause();
  }
  return items;
}

function tagsAt(packed: PackedGroups, index: number): VersionTags {
  const tags: VersionTags = { quality: packed.quality[index] as Quality };
  const hdr = HDR_CODES[packed.hdr[index]];
  if (hdr) tags.hdr = hdr;
  const language = LANGUAGE_CODES[packed.language[index]];
  if (language) tags.language = language;
  return tags;
}

function byScoreThenPosition<T>(a: Version<T>, b: Version<T>): number {
  return b.score - a.score || a.index - b.index;
}

/**
 * Every item's version rebuilt and handed to `take` in item order; groups sorted best first.
 * Yields every `SLICE_SIZE` items and every `SLICE_SIZE` groups sorted.
 */
async function rebuildVersions<T>(
  items: T[],
  packed: PackedGroups,
  films: boolean,
  pause: Yield,
  take: (version: Version<T>) => void,
): Promise<void> {
  const keys = await parseStringList(packed.keys, pause);
  const titles = films && packed.titles ? await parseStringList(packed.titles, pause) : undefined;
  const groups: (VersionGroup<T> | undefined)[] = new Array(keys.length);
  for (let index = 0; index < items.length; index++) {
    if (index > 0 && index % SLICE_SIZE === 0) await pause();
    const number = packed.group[index];
    let group: VersionGroup<T>;
    if (number < 0) group = { key: null, versions: [] };
    else {
      group = groups[number] ?? { key: keys[number], versions: [] };
      groups[number] = group;
    }
    const tags = tagsAt(packed, index);
    const version: Version<T> = {
      item: items[index],
      tags,
      score: versionScore(tags),
      group,
      index,
    };
    if (titles) {
      version.title = titles[index];
      const year = packed.years?.[index] ?? 0;
      if (year > 0) version.year = year;
    }
    group.versions.push(version);
    take(version);
  }
  for (let number = 0; number < groups.length; number++) {
    if (number > 0 && number % SLICE_SIZE === 0) await pause();
    const group = groups[number];
    if (group && group.versions.length > 1) group.versions.sort(byScoreThenPosition);
  }
}

async function filmGroupsOf(items: Movie[], packed: PackedGroups, pause: Yield) {
  const byItem = new Map<Movie, Version<Movie>>();
  const byId = new Map<number, VersionGroup<Movie>>();
  await rebuildVersions(items, packed, true, pause, (version) => {
    byItem.set(version.item, version);
    if (!byId.has(version.item.stream_id)) byId.set(version.item.stream_id, version.group);
  });
  return { byItem, byId } satisfies FilmGroups;
}

async function seriesGroupsOf(items: Series[], packed: PackedGroups, pause: Yield) {
  const byId = new Map<number, Version<Series>>();
  await rebuildVersions(items, packed, false, pause, (version) => {
    if (!byId.has(version.item.series_id)) byId.set(version.item.series_id, version);
  });
  return { byId } satisfies SeriesGroups;
}

function packedCountMatches(packed: PackedGroups | null, count: number): packed is PackedGroups {
  return packed !== null && packed.group.length === count;
}

/** The catalog object and its rebuilt version groups. */
export async function unpackParcel(
  parcel: CatalogParcel,
  pause: Yield = yieldNow,
): Promise<UnpackedCatalog> {
  const { categories } = parcel;
  const kind: CatalogKind = parcel.kind;
  if (kind === "live") {
    const items = await parseSlices<LiveStream>(parcel.slices, pause);
    return { kind, categories, items, accountInfo: parcel.accountInfo ?? null };
  }
  if (kind === "movies") {
    const items = await parseSlices<Movie>(parcel.slices, pause);
    const groups = packedCountMatches(parcel.groups, items.length)
      ? await filmGroupsOf(items, parcel.groups, pause)
      : null;
    return { kind, categories, items, groups };
  }
  const items = await parseSlices<Series>(parcel.slices, pause);
  const groups = packedCountMatches(parcel.groups, items.length)
    ? await seriesGroupsOf(items, parcel.groups, pause)
    : null;
  return { kind, categories, items, groups };
}
