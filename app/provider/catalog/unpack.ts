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
import {
  seedItemSortNameKey,
  seedListSortKeys,
  seedReleaseCandidate,
  type ListSortKeys,
} from "./grouping";
import { parseStringList } from "./stringList";
import { SLICE_SIZE, type CatalogParcel, type PackedGroups } from "./protocol";
import { Pacer, yieldNow, type Yield } from "./yieldNow";

export type UnpackedCatalog =
  | {
      kind: "live";
      categories: Category[];
      items: LiveStream[];
      accountInfo: AccountInfo | null;
    }
  | { kind: "movies"; categories: Category[]; items: Movie[]; groups: FilmGroups | null }
  | { kind: "series"; categories: Category[]; items: Series[]; groups: SeriesGroups | null };

export type { Yield };

async function parseSlices<T>(slices: string[], pacer: Pacer): Promise<T[]> {
  const items: T[] = [];
  for (let at = 0; at < slices.length; at++) {
    const part = JSON.parse(slices[at]) as T[];
    slices[at] = ""; // the text is not needed again: its memory can go at once
    for (let i = 0; i < part.length; i++) items.push(part[i]);
    await pacer.next();
  }
  return items;
}

/** The items the interface parsed as they arrived, or else the slices parsed now. */
function itemsOf<T>(parcel: CatalogParcel, pacer: Pacer): Promise<T[]> {
  return parcel.items ? Promise.resolve(parcel.items as T[]) : parseSlices<T>(parcel.slices, pacer);
}

/** One shared tags object and its score per combination of quality, HDR mark and language. */
interface SharedTags {
  tags: VersionTags;
  score: number;
}

const QUALITIES = 5;
const SLOTS_PER_QUALITY = HDR_CODES.length * LANGUAGE_CODES.length;

function sharedTagsTable(): (SharedTags | undefined)[] {
  return new Array<SharedTags | undefined>(QUALITIES * SLOTS_PER_QUALITY);
}

/** The item's tags, one object for all items of the parcel with the same tags (never changed). */
function tagsAt(packed: PackedGroups, index: number, table: (SharedTags | undefined)[]) {
  const hdrCode = packed.hdr[index];
  const languageCode = packed.language[index];
  const slot =
    packed.quality[index] * SLOTS_PER_QUALITY + hdrCode * LANGUAGE_CODES.length + languageCode;
  let shared = table[slot];
  if (!shared) {
    const tags: VersionTags = { quality: packed.quality[index] as Quality };
    const hdr = HDR_CODES[hdrCode];
    if (hdr) tags.hdr = hdr;
    const language = LANGUAGE_CODES[languageCode];
    if (language) tags.language = language;
    table[slot] = shared = { tags, score: versionScore(tags) };
  }
  return shared;
}

function byScoreThenPosition<T>(a: Version<T>, b: Version<T>): number {
  return b.score - a.score || a.index - b.index;
}

/** The worker's sort keys, handed to the sort caches of the list and of each item. */
async function sortKeysOf(packed: PackedGroups, pacer: Pacer): Promise<ListSortKeys> {
  const names = await parseStringList(packed.names, () => pacer.breathe());
  const { added, rating, release, nameRank } = packed;
  return { added, rating, release, nameRank, names };
}

/**
 * Every item's version rebuilt and handed to `take` in item order; groups sorted best first.
 * The sort keys are seeded for the list and for each item. Yields at least every `SLICE_SIZE`
 * items and groups sorted, and sooner when a step has used its time.
 */
async function rebuildVersions<T extends Movie | Series>(
  items: T[],
  packed: PackedGroups,
  films: boolean,
  pacer: Pacer,
  take: (version: Version<T>) => void,
): Promise<void> {
  const breathe = () => pacer.breathe();
  const keys = await parseStringList(packed.keys, breathe);
  const titles = films && packed.titles ? await parseStringList(packed.titles, breathe) : undefined;
  const sortKeys = await sortKeysOf(packed, pacer);
  const { names, nameRank, release } = sortKeys;
  const tagsTable = sharedTagsTable();
  const groups: (VersionGroup<T> | undefined)[] = new Array(keys.length);
  for (let index = 0; index < items.length; index++) {
    if (index > 0 && (index % SLICE_SIZE === 0 || pacer.due(index))) await pacer.next();
    const item = items[index];
    const { tags, score } = tagsAt(packed, index, tagsTable);
    const number = packed.group[index];
    const found = number < 0 ? undefined : groups[number];
    const group: VersionGroup<T> = found ?? { key: number < 0 ? null : keys[number], versions: [] };
    // The same object shape as the grouping builds (year undefined when there is none).
    const year = titles ? (packed.years?.[index] ?? 0) : 0;
    const version: Version<T> = titles
      ? { item, tags, score, group, index, title: titles[index], year: year > 0 ? year : undefined }
      : { item, tags, score, group, index };
    if (found) found.versions.push(version);
    else {
      // Most works have one version: an array of exactly one, not an empty one grown by push.
      group.versions = [version];
      if (number >= 0) groups[number] = group;
    }
    take(version);
    seedItemSortNameKey(item, names[nameRank[index]]);
    seedReleaseCandidate(item, release[index]);
  }
  seedListSortKeys(items, sortKeys);
  for (let number = 0; number < groups.length; number++) {
    if (number > 0 && (number % SLICE_SIZE === 0 || pacer.due(number))) await pacer.next();
    const group = groups[number];
    if (group && group.versions.length > 1) group.versions.sort(byScoreThenPosition);
  }
}

async function filmGroupsOf(items: Movie[], packed: PackedGroups, pacer: Pacer) {
  const byItem = new Map<Movie, Version<Movie>>();
  const byId = new Map<number, VersionGroup<Movie>>();
  const inOrder: Version<Movie>[] = new Array(items.length);
  await rebuildVersions(items, packed, true, pacer, (version) => {
    byItem.set(version.item, version);
    inOrder[version.index] = version;
    if (!byId.has(version.item.stream_id)) byId.set(version.item.stream_id, version.group);
  });
  return { byItem, byId, inOrder } satisfies FilmGroups;
}

async function seriesGroupsOf(items: Series[], packed: PackedGroups, pacer: Pacer) {
  const byId = new Map<number, Version<Series>>();
  await rebuildVersions(items, packed, false, pacer, (version) => {
    if (!byId.has(version.item.series_id)) byId.set(version.item.series_id, version);
  });
  return { byId } satisfies SeriesGroups;
}

function packedCountMatches(packed: PackedGroups | null, count: number): packed is PackedGroups {
  return packed !== null && packed.group.length === count;
}

/** The catalog object and its rebuilt version groups; `pacer` cuts the work into steps. */
export async function unpackParcel(
  parcel: CatalogParcel,
  pause: Yield = yieldNow,
  pacer: Pacer = new Pacer(pause),
): Promise<UnpackedCatalog> {
  const { categories } = parcel;
  const kind: CatalogKind = parcel.kind;
  if (kind === "live") {
    const items = await itemsOf<LiveStream>(parcel, pacer);
    return { kind, categories, items, accountInfo: parcel.accountInfo ?? null };
  }
  if (kind === "movies") {
    const items = await itemsOf<Movie>(parcel, pacer);
    const groups = packedCountMatches(parcel.groups, items.length)
      ? await filmGroupsOf(items, parcel.groups, pacer)
      : null;
    return { kind, categories, items, groups };
  }
  const items = await itemsOf<Series>(parcel, pacer);
  const groups = packedCountMatches(parcel.groups, items.length)
    ? await seriesGroupsOf(items, parcel.groups, pacer)
    : null;
  return { kind, categories, items, groups };
}
