// Orders a film or series list by one of the catalog sort options, once per list and option.
import type { CatalogSort } from "../../state/records";
import { isSeries, itemRating, type CatalogItem } from "./itemFields";
import { addedKey, ratingKey, seededListSortKeys, type ListSortKeys } from "./listSortKeys";
import { itemSortNameKey } from "./nameKey";
import { orderByName } from "./nameOrder";
import { RADIX_KEY_LIMIT, radixOrder } from "./radixOrder";
import { latestReleaseYear, releaseYear, yearOfCandidate } from "./releaseYear";

/** Keys and positions share one float up to this bound (53-bit integers). */
const EXACT_LIMIT = 2 ** 53;

/**
 * Orders positions by integer keys, larger first, ties in list order, with one native numeric
 * sort of key and position packed into a float; a comparator sort when they do not fit.
 */
function byKeyDescending(
  positions: Int32Array,
  keys: ArrayLike<number>,
  maxKey: number,
): Int32Array {
  const scale = 2 ** Math.ceil(Math.log2(keys.length + 1));
  const integral = positions.every((position) => Number.isInteger(keys[position]));
  if (!integral || (maxKey + 1) * scale >= EXACT_LIMIT) {
    return positions.sort((a, b) => keys[b] - keys[a] || a - b);
  }
  const packed = new Float64Array(positions.length);
  for (let i = 0; i < positions.length; i++) {
    const position = positions[i];
    packed[i] = (maxKey - keys[position]) * scale + position;
  }
  packed.sort();
  for (let i = 0; i < packed.length; i++) positions[i] = packed[i] % scale;
  return positions;
}

/** Larger keys first, ties in `positions` order; null when a key is no small integer. */
function radixDescending(positions: Int32Array, keys: ArrayLike<number>, maxKey: number) {
  if (maxKey >= RADIX_KEY_LIMIT) return null;
  const inverted = new Uint32Array(keys.length);
  for (const position of positions) {
    const key = keys[position];
    if (!Number.isInteger(key)) return null;
    inverted[position] = maxKey - key;
  }
  return radixOrder(positions, inverted);
}

/** Splits positions into those with a key (`hasKey`) and the rest, both in list order. */
function split(count: number, hasKey: (position: number) => boolean) {
  const keyed = new Int32Array(count);
  const rest = new Int32Array(count);
  let keyedCount = 0;
  let restCount = 0;
  for (let position = 0; position < count; position++) {
    if (hasKey(position)) keyed[keyedCount++] = position;
    else rest[restCount++] = position;
  }
  return { keyed: keyed.subarray(0, keyedCount), rest: rest.subarray(0, restCount) };
}

/** Keys of one numeric sort: `keys` per position, and release years for "release". */
interface NumericKeys {
  keys: ArrayLike<number>;
  maxKey: number;
  years?: Uint16Array;
  maxYear: number;
}

function numericKeys(list: readonly CatalogItem[], option: CatalogSort, now: number): NumericKeys {
  const count = list.length;
  const keys = new Float64Array(count);
  const years = option === "release" ? new Uint16Array(count) : undefined;
  let maxKey = 0;
  let maxYear = 0;
  for (let index = 0; index < count; index++) {
    const item = list[index];
    const key = option === "rating" ? ratingKey(itemRating(item)) : addedKey(item);
    keys[index] = key;
    if (key > maxKey) maxKey = key;
    if (years) {
      const year = releaseYear(item, now) ?? 0;
      years[index] = year;
      if (year > maxYear) maxYear = year;
    }
  }
  return { keys, maxKey, years, maxYear };
}

/** The same keys read from seeded arrays: only the release years are checked against today. */
function seededNumericKeys(seeded: ListSortKeys, option: CatalogSort, now: number): NumericKeys {
  const keys = option === "rating" ? seeded.rating.map(ratingKey) : seeded.added;
  let maxKey = 0;
  for (let index = 0; index < keys.length; index++) if (keys[index] > maxKey) maxKey = keys[index];
  if (option !== "release") return { keys, maxKey, maxYear: 0 };
  const latest = latestReleaseYear(now);
  const years = new Uint16Array(seeded.release.length);
  let maxYear = 0;
  for (let index = 0; index < years.length; index++) {
    const year = yearOfCandidate(seeded.release[index], latest) ?? 0;
    years[index] = year;
    if (year > maxYear) maxYear = year;
  }
  return { keys, maxKey, years, maxYear };
}

function itemNameKeys(list: readonly CatalogItem[]): string[] {
  const names: string[] = new Array(list.length);
  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    names[index] = itemSortNameKey(item, isSeries(item) ? "series" : "movie");
  }
  return names;
}

/** Positions of the items with a key, in sorted order, then those without in list order. */
function orderedPositions(
  list: readonly CatalogItem[],
  option: CatalogSort,
  now: number,
): [Int32Array, Int32Array] {
  const count = list.length;
  const seeded = seededListSortKeys(list);
  if (option === "name") {
    if (seeded) {
      const { names, nameRank } = seeded;
      const { keyed, rest } = split(count, (position) => names[nameRank[position]] !== "");
      return [radixOrder(keyed, nameRank), rest];
    }
    const names = itemNameKeys(list);
    const { keyed, rest } = split(count, (position) => names[position] !== "");
    return [orderByName(keyed, names), rest];
  }
  // "release" orders by year, then by added time: added order first, then a stable pass by year.
  const { keys, maxKey, years, maxYear } = seeded
    ? seededNumericKeys(seeded, option, now)
    : numericKeys(list, option, now);
  const hasKey = years
    ? (position: number) => keys[position] > 0 || years[position] > 0
    : (position: number) => keys[position] > 0;
  const { keyed, rest } = split(count, hasKey);
  const byKey = radixDescending(keyed, keys, maxKey) ?? byKeyDescending(keyed, keys, maxKey);
  return [years ? radixDescending(byKey, years, maxYear)! : byKey, rest];
}

const memo = new WeakMap<readonly CatalogItem[], Map<CatalogSort, readonly CatalogItem[]>>();

/**
 * The list in the order of `option`: "provider" as sent, "added" and "release" newest first,
 * "rating" best first, "name" alphabetical. Items without key go last; ties keep list order.
 * Memoised per list object and option.
 */
export function sortCatalog<T extends CatalogItem>(
  list: readonly T[],
  option: CatalogSort,
  now: number = Date.now(),
): readonly T[] {
  if (option === "provider" || list.length < 2) return list;
  let sorted = memo.get(list);
  if (!sorted) memo.set(list, (sorted = new Map()));
  const hit = sorted.get(option);
  if (hit) return hit as readonly T[];
  const [keyed, rest] = orderedPositions(list, option, now);
  const result: T[] = new Array(list.length);
  for (let at = 0; at < keyed.length; at++) result[at] = list[keyed[at]];
  for (let at = 0; at < rest.length; at++) result[keyed.length + at] = list[rest[at]];
  sorted.set(option, result);
  return result;
}
