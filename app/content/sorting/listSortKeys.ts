// Every sort key of a film or series list as typed arrays in list order. The catalog worker
// computes them while it groups a downloaded list; seeded on the interface thread, they make the
// first sort of that list cost only the ordering.
import { addedTime, isSeries, itemName, itemRating, type CatalogItem } from "./itemFields";
import { displayTitle } from "../titles";
import { nameKeyOfDisplayTitle } from "./nameKey";
import { rankNames } from "./nameOrder";
import { releaseCandidate } from "./releaseYear";

/** Added times are capped as in the release key (year × 10,000,000,000 + added time). */
const MAX_ADDED = 9_999_999_999;

export function addedKey(item: CatalogItem): number {
  return Math.min(addedTime(item), MAX_ADDED);
}

/** Ratings in hundredths, so that they sort as integers (finer ratings keep their order too). */
export function ratingKey(rating: number): number {
  const hundredths = Math.round(rating * 100);
  return Math.abs(rating * 100 - hundredths) < 1e-6 ? hundredths : rating * 100;
}

/** The keys of each item of one list, at the item's position. */
export interface ListSortKeys {
  /** `addedKey`: 0 when unknown. */
  added: Float64Array;
  /** `itemRating`: 0 when none. */
  rating: Float64Array;
  /** `releaseCandidate`: the release year before the check against next year, 0 for none. */
  release: Uint16Array;
  /** The name key as its rank in `names`. */
  nameRank: Uint32Array;
  /** The distinct name keys in code-unit order ("" first when an item has none). */
  names: readonly string[];
}

/** The sort keys of every item of the list (read cold: this is the catalog worker's work). */
export function computeListSortKeys(list: readonly CatalogItem[]): ListSortKeys {
  const count = list.length;
  const added = new Float64Array(count);
  const rating = new Float64Array(count);
  const release = new Uint16Array(count);
  const nameKeys: string[] = new Array(count);
  // Versions of one work mostly share their display title: each is reduced to a key once.
  const keysOfTitles = new Map<string, string>();
  for (let index = 0; index < count; index++) {
    const item = list[index];
    added[index] = addedKey(item);
    rating[index] = itemRating(item);
    release[index] = releaseCandidate(item);
    const title = displayTitle(itemName(item), isSeries(item) ? "series" : "movie");
    let name = keysOfTitles.get(title);
    if (name === undefined) keysOfTitles.set(title, (name = nameKeyOfDisplayTitle(title)));
    nameKeys[index] = name;
  }
  const { ranks, sorted } = rankNames(nameKeys);
  return { added, rating, release, nameRank: ranks, names: sorted };
}

const seeded = new WeakMap<readonly object[], ListSortKeys>();

/**
 * Stores keys computed elsewhere as those of the list object; ignored when they do not fit it.
 * The list must not change afterwards (catalog lists never do).
 */
export function seedListSortKeys(list: readonly CatalogItem[], keys: ListSortKeys): void {
  const count = list.length;
  const fits =
    keys.added.length === count &&
    keys.rating.length === count &&
    keys.release.length === count &&
    keys.nameRank.length === count &&
    keys.nameRank.every((rank) => rank < keys.names.length);
  if (fits) seeded.set(list, keys);
}

/** The keys seeded for the list object, if any. */
export function seededListSortKeys(list: readonly object[]): ListSortKeys | undefined {
  return seeded.get(list);
}
