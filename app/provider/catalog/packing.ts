// Version groups packed into typed arrays for the trip from the worker: a few bytes per item
// instead of a record per item, and group keys numbered in order of first appearance.
import type { Category, Movie, Series } from "../types";
import {
  computeListSortKeys,
  computeFilmGroups,
  computeSeriesGroups,
  VERSION_LANGUAGES,
  type Hdr,
  type Version,
  type VersionLanguage,
} from "./grouping";
import { INCOMPLETE_VERSIONS } from "./protocol";
import type { MarkStep } from "./workTimings";

/** Version groups as typed arrays, one entry per item in item order. */
export interface PackedGroups {
  /** Index into `keys`, −1 for an item that belongs to no keyed group. */
  group: Int32Array;
  /** 0–4. */
  quality: Uint8Array;
  /** 0 none, 1 "HDR", 2 "DV". */
  hdr: Uint8Array;
  /** 0 none, then the version languages in their fixed order (see `packing.ts`). */
  language: Uint8Array;
  /** Films only: the year used for the group key, 0 for none. */
  years?: Uint16Array;
  /** JSON list of the group keys in order of first appearance. */
  keys: string;
  /** Films only: JSON list of each item's title key. */
  titles?: string;
  /** Sort keys of each item (see `ListSortKeys`): the first sort of the list only orders. */
  added: Float64Array;
  rating: Float64Array;
  release: Uint16Array;
  nameRank: Uint32Array;
  /** JSON list of the distinct name keys in sort order, which `nameRank` indexes. */
  names: string;
}

export const HDR_CODES: readonly (Hdr | undefined)[] = [undefined, "HDR", "DV"];
/** Language codes: 0 none, then 1 "fr" … 7 "en". */
export const LANGUAGE_CODES: readonly (VersionLanguage | undefined)[] = [
  undefined,
  ...VERSION_LANGUAGES,
];

function codeOf<T>(codes: readonly (T | undefined)[], value: T | undefined): number {
  if (value === undefined) return 0;
  const code = codes.indexOf(value);
  return code < 0 ? 0 : code;
}

function packVersions<T extends Movie | Series>(
  items: readonly T[],
  versionAt: (index: number) => Version<T> | undefined,
  films: boolean,
  mark: MarkStep,
): PackedGroups {
  const count = items.length;
  const group = new Int32Array(count);
  const quality = new Uint8Array(count);
  const hdr = new Uint8Array(count);
  const language = new Uint8Array(count);
  const years = films ? new Uint16Array(count) : undefined;
  const titles: string[] = [];
  const keys: string[] = [];
  const keyIndex = new Map<string, number>();
  for (let index = 0; index < count; index++) {
    const version = versionAt(index);
    if (!version) throw new Error(INCOMPLETE_VERSIONS);
    const key = version.group.key;
    if (key === null) group[index] = -1;
    else {
      let number = keyIndex.get(key);
      if (number === undefined) {
        number = keys.length;
        keys.push(key);
        keyIndex.set(key, number);
      }
      group[index] = number;
    }
    quality[index] = version.tags.quality;
    hdr[index] = codeOf(HDR_CODES, version.tags.hdr);
    language[index] = codeOf(LANGUAGE_CODES, version.tags.language);
    if (years) {
      const year = version.year ?? 0;
      years[index] = year > 0 && year <= 0xffff ? year : 0;
      titles.push(version.title ?? "");
    }
  }
  mark("packed");
  const { added, rating, release, nameRank, names } = computeListSortKeys(items);
  mark("sort keys");
  const packed: PackedGroups = {
    group,
    quality,
    hdr,
    language,
    keys: JSON.stringify(keys),
    added,
    rating,
    release,
    nameRank,
    names: JSON.stringify(names),
  };
  if (years) {
    packed.years = years;
    packed.titles = JSON.stringify(titles);
  }
  return packed;
}

const noMarks: MarkStep = () => {};

export function packFilmGroups(
  items: Movie[],
  categories: Category[],
  mark: MarkStep = noMarks,
): PackedGroups {
  const groups = computeFilmGroups(items, categories);
  mark("grouped");
  const inOrder = groups.inOrder;
  const versionAt = (index: number) =>
    inOrder?.[index]?.item === items[index] ? inOrder[index] : groups.byItem.get(items[index]);
  return packVersions(items, versionAt, true, mark);
}

export function packSeriesGroups(
  items: Series[],
  categories: Category[],
  mark: MarkStep = noMarks,
): PackedGroups {
  const groups = computeSeriesGroups(items, categories);
  mark("grouped");
  // A repeated id (never in a repaired list) shares the version of its first occurrence.
  return packVersions(items, (index) => groups.byId.get(items[index].series_id), false, mark);
}
