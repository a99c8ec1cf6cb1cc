// Keeps the films or series that meet the catalog filter, once per list, filter and tags.
import type { CatalogFilter } from "../../state/records";
import { analyseTitle, itemTags, type VersionTags } from "../titles";
import { itemName, itemRating, type CatalogItem } from "./itemFields";
import { seededListSortKeys, type ListSortKeys } from "./listSortKeys";
import { latestReleaseYear, releaseYear, yearOfCandidate } from "./releaseYear";

/** The tags the grouping found for an item at a position of the filtered list, if it did. */
export type TagsLookup<T> = (item: T, position: number) => VersionTags | undefined;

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

/** What one filter pass reads besides the items: the tags lookup and any seeded list keys. */
interface FilterPass<T> {
  filter: CatalogFilter;
  tagsOf: TagsLookup<T>;
  now: number;
  seeded: ListSortKeys | undefined;
  latestYear: number;
}

function yearAt<T extends CatalogItem>(pass: FilterPass<T>, item: T, position: number) {
  if (!pass.seeded) return releaseYear(item, pass.now);
  return yearOfCandidate(pass.seeded.release[position], pass.latestYear);
}

function keeps<T extends CatalogItem>(pass: FilterPass<T>, item: T, position: number) {
  const { filter } = pass;
  if (filter.rating !== undefined) {
    const rating = pass.seeded ? pass.seeded.rating[position] : itemRating(item);
    if (rating > MAX_RATING || rating < filter.rating) return false;
  }
  if (filter.year !== undefined && !yearMatches(filter.year, yearAt(pass, item, position)))
    return false;
  if (filter.uhd || filter.version) {
    const tags = pass.tagsOf(item, position) ?? ownTags(item);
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
  const seeded = seededListSortKeys(list);
  const pass: FilterPass<T> = { filter, tagsOf, now, seeded, latestYear: latestReleaseYear(now) };
  const result: T[] = [];
  for (let position = 0; position < list.length; position++) {
    const item = list[position];
    if (keeps(pass, item, position)) result.push(item);
  }
  filtered.set(signature, { tagsOf, result });
  return result;
}
