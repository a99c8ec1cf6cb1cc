// Orders a film or series list by one of the catalog sort options, once per list and option.
import type { CatalogSort } from "../../state/records";
import { addedTime, isSeries, itemRating, type CatalogItem } from "./itemFields";
import { itemSortNameKey } from "./nameKey";
import { releaseYear } from "./releaseYear";

/** Added times are capped so that the year stays the leading part of the release key. */
const MAX_ADDED = 9_999_999_999;
const YEAR_WEIGHT = 10_000_000_000;

/** A numeric key per item, larger first; NaN for an item without key. */
function numericKeys(list: readonly CatalogItem[], option: CatalogSort, now: number): Float64Array {
  const keys = new Float64Array(list.length);
  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    let key: number;
    if (option === "rating") key = itemRating(item);
    else {
      const added = Math.min(addedTime(item), MAX_ADDED);
      const year = option === "release" ? releaseYear(item, now) : undefined;
      key = year === undefined ? added : year * YEAR_WEIGHT + added;
    }
    keys[index] = key > 0 ? key : NaN;
  }
  return keys;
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
  } else {
    const keys = numericKeys(list, option, now);
    for (let index = 0; index < list.length; index++)
      (keys[index] === keys[index] ? keyed : rest).push(index);
    keyed.sort((a, b) => keys[b] - keys[a] || a - b);
  }
  return keyed.concat(rest);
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
