// Orders a film or series list by one of the catalog sort options, once per list and option.
import type { CatalogSort } from "../../state/records";
import { addedTime, isSeries, itemRating, type CatalogItem } from "./itemFields";
import { itemSortNameKey } from "./nameKey";
import { releaseYear } from "./releaseYear";

/** Added times are capped as in the release key (year × 10,000,000,000 + added time). */
const MAX_ADDED = 9_999_999_999;

/** Keys and positions share one float up to this bound (53-bit integers). */
const EXACT_LIMIT = 2 ** 53;

/**
 * Orders positions by integer keys, larger first, ties in list order, with one native numeric
 * sort of key and position packed into a float; a comparator sort when they do not fit.
 */
function byKeyDescending(positions: number[], keys: Float64Array, maxKey: number): number[] {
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

/** Ratings in hundredths, so that they sort as integers (finer ratings keep their order too). */
function ratingKey(item: CatalogItem): number {
  const rating = itemRating(item);
  const hundredths = Math.round(rating * 100);
  return Math.abs(rating * 100 - hundredths) < 1e-6 ? hundredths : rating * 100;
}

/** Positions of the items with a key, in sorted order, then those without in list order. */
function orderedPositions(list: readonly CatalogItem[], option: CatalogSort, now: number) {
  const keyed: number[] = [];
  const rest: number[] = [];
  if (option === "name") {
    const names: string[] = new Array(list.length);
    for (let index = 0; index < list.length; index++) {
      const item = list[index];
      names[index] = itemSortNameKey(item, isSeries(item) ? "series" : "movie");
      (names[index] ? keyed : rest).push(index);
    }
    keyed.sort((a, b) => (names[a] < names[b] ? -1 : names[a] > names[b] ? 1 : a - b));
    return keyed.concat(rest);
  }
  // "release" orders by year, then by added time: added order first, then a stable pass by year.
  const keys = new Float64Array(list.length);
  const years = option === "release" ? new Int32Array(list.length) : undefined;
  let maxKey = 0;
  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    const key = option === "rating" ? ratingKey(item) : Math.min(addedTime(item), MAX_ADDED);
    const year = years ? (releaseYear(item, now) ?? 0) : 0;
    if (years) years[index] = year;
    if (key > 0 || year > 0) {
      keys[index] = key;
      if (key > maxKey) maxKey = key;
      keyed.push(index);
    } else rest.push(index);
  }
  const sorted = byKeyDescending(keyed, keys, maxKey);
  return (years ? byYearDescending(sorted, years) : sorted).concat(rest);
}

/** A stable pass that puts later years first (items without year after all years). */
function byYearDescending(positions: number[], years: Int32Array): number[] {
  const buckets = new Map<number, number[]>();
  for (const position of positions) {
    const year = years[position];
    const bucket = buckets.get(year);
    if (bucket) bucket.push(position);
    else buckets.set(year, [position]);
  }
  const order = [...buckets.keys()].sort((a, b) => b - a);
  return order.flatMap((year) => buckets.get(year)!);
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
  const result = orderedPositions(list, option, now).map((index) => list[index]);
  sorted.set(option, result);
  return result;
}
