// Keeps the films or series that meet the catalog filter, once per list, filter and tags.
import type { CatalogFilter } from "../../state/records";
import { analyseTitle, itemTags, type VersionTags } from "../titles";
import { itemName, itemRating, type CatalogItem } from "./itemFields";
import { releaseYear } from "./releaseYear";

/** The tags the grouping found for an item, if it did. */
export type TagsLookup<T> = (item: T) => VersionTags | undefined;

const DECADES: Record<string, number> = {
  "2020s": 2020,
  "2010s": 2010,
  "2000s": 2000,
  "1990s": 1990,
};
const OLDER_BEFORE = 1990;
const MAX_RATING = 10;

function yearMatches(wanted: NonNullable<CatalogFilter["year"]>, year: number | undefined) {
  if (year === undefined) return false;
  if (typeof wanted === "number") return year === wanted;
  if (wanted === "older") return year < OLDER_BEFORE;
  const decade = DECADES[wanted];
  return year >= decade && year < decade + 10;
}

function ownTags(item: CatalogItem): VersionTags {
  return itemTags(analyseTitle(itemName(item)), undefined);
}

function keeps<T extends CatalogItem>(
  item: T,
  filter: CatalogFilter,
  tagsOf: TagsLookup<T>,
  now: number,
) {
  if (filter.rating !== undefined) {
    const rating = itemRating(item);
    if (rating > MAX_RATING || rating < filter.rating) return false;
  }
  if (filter.year !== undefined && !yearMatches(filter.year, releaseYear(item, now))) return false;
  if (filter.uhd || filter.version) {
    const tags = tagsOf(item) ?? ownTags(item);
    if (filter.uhd && tags.quality !== 4) return false;
    if (filter.version && tags.language !== filter.version) return false;
  }
  return true;
}

function filterSignature(filter: CatalogFilter, now: number): string {
  const thisYear = typeof filter.year === "number" ? "" : new Date(now).getUTCFullYear();
  return `${filter.year ?? ""}|${filter.rating ?? ""}|${filter.uhd ?? ""}|${filter.version ?? ""}|${thisYear}`;
}

interface FilterMemo {
  tagsOf: unknown;
  result: readonly CatalogItem[];
}

const memo = new WeakMap<readonly CatalogItem[], Map<string, FilterMemo>>();

/** Whether the filter sets any condition. */
export function isFilterSet(filter: CatalogFilter): boolean {
  return (
    filter.year !== undefined ||
    filter.rating !== undefined ||
    filter.uhd !== undefined ||
    filter.version !== undefined
  );
}

/**
 * The items meeting every condition of the filter; the list itself when none is set. Tags come
 * from the groups when known, else from the item's own name. Memoised per list object, filter
 * and tags lookup.
 */
export function filterCatalog<T extends CatalogItem>(
  list: readonly T[],
  filter: CatalogFilter,
  tagsOf: TagsLookup<T>,
  now: number = Date.now(),
): readonly T[] {
  if (!isFilterSet(filter)) return list;
  let filtered = memo.get(list);
  if (!filtered) memo.set(list, (filtered = new Map()));
  const signature = filterSignature(filter, now);
  const hit = filtered.get(signature);
  if (hit && hit.tagsOf === tagsOf) return hit.result as readonly T[];
  const result = list.filter((item) => keeps(item, filter, tagsOf, now));
  filtered.set(signature, { tagsOf, result });
  return result;
}
