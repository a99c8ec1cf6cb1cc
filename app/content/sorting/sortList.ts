// Orders a film or series list by one of the catalog sort options, once per list and option.
import type { CatalogSort } from "../../state/records";
import { addedTime, isSeries, itemRating, type CatalogItem } from "./itemFields";
import { itemSortNameKey } from "./nameKey";
import { RADIX_KEY_LIMIT, radixOrder } from "./radixOrder";
import { releaseYear } from "./releaseYear";

/** Added times are capped as in the release key (year × 10,000,000,000 + added time). */
const MAX_ADDED = 9_999_999_999;

/** Keys and positions share one float up to this bound (53-bit integers). */
const EXACT_LIMIT = 2 ** 53;

/**
 * Orders positions by integer keys, larger first, ties in list order, with one native numeric
 * sort of key and position packed into a float; a comparator sort when they do not fit.
 */
function byKeyDescending(positions: Int32Array, keys: Float64Array, maxKey: number): Int32Array {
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

/** Names are first ordered by this many leading characters, packed into one integer. */
const NAME_PREFIX = 6;
/** Symbols of a name key: the end of the key, space, digits, letters (code-unit order). */
const NAME_SYMBOLS = 38;

function nameSymbol(code: number): number {
  if (code === 32) return 1;
  if (code >= 48 && code <= 57) return code - 46;
  if (code >= 97 && code <= 122) return code - 85;
  return -1;
}

/** The first characters of a name key as one integer that orders as the text does, or -1. */
function namePrefix(name: string): number {
  let value = 0;
  for (let at = 0; at < NAME_PREFIX; at++) {
    const symbol = at < name.length ? nameSymbol(name.charCodeAt(at)) : 0;
    if (symbol < 0) return -1;
    value = value * NAME_SYMBOLS + symbol;
  }
  return value;
}

/**
 * Distinct texts in code-unit order: a stable radix pass on their packed first characters,
 * then a comparison sort inside each run of equal beginnings.
 */
function orderTexts(texts: readonly string[]): Int32Array {
  const order = new Int32Array(texts.length);
  for (let at = 0; at < order.length; at++) order[at] = at;
  const compare = (a: number, b: number) => (texts[a] < texts[b] ? -1 : 1);
  const prefixes = new Uint32Array(texts.length);
  for (let at = 0; at < texts.length; at++) {
    const prefix = namePrefix(texts[at]);
    if (prefix < 0) return order.sort(compare);
    prefixes[at] = prefix;
  }
  radixOrder(order, prefixes);
  for (let start = 0; start < order.length;) {
    const prefix = prefixes[order[start]];
    let end = start + 1;
    while (end < order.length && prefixes[order[end]] === prefix) end++;
    if (end - start > 1) order.subarray(start, end).sort(compare);
    start = end;
  }
  return order;
}

/**
 * Name keys in code-unit order, ties in list order. Versions of one work share their name: the
 * distinct names are ordered once, then positions by the rank of their name.
 */
function orderByName(keyed: Int32Array, names: readonly string[]): Int32Array {
  const numbers = new Map<string, number>();
  const distinct: string[] = [];
  const ranks = new Uint32Array(names.length);
  for (const position of keyed) {
    const name = names[position];
    let number = numbers.get(name);
    if (number === undefined) {
      number = distinct.length;
      distinct.push(name);
      numbers.set(name, number);
    }
    ranks[position] = number;
  }
  const rankOfNumber = new Uint32Array(distinct.length);
  const order = orderTexts(distinct);
  for (let rank = 0; rank < order.length; rank++) rankOfNumber[order[rank]] = rank;
  for (const position of keyed) ranks[position] = rankOfNumber[ranks[position]];
  return radixOrder(keyed, ranks);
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

/** Positions of the items with a key, in sorted order, then those without in list order. */
function orderedPositions(
  list: readonly CatalogItem[],
  option: CatalogSort,
  now: number,
): [Int32Array, Int32Array] {
  const count = list.length;
  if (option === "name") {
    const names: string[] = new Array(count);
    for (let index = 0; index < count; index++) {
      const item = list[index];
      names[index] = itemSortNameKey(item, isSeries(item) ? "series" : "movie");
    }
    const { keyed, rest } = split(count, (position) => names[position] !== "");
    return [orderByName(keyed, names), rest];
  }
  // "release" orders by year, then by added time: added order first, then a stable pass by year.
  const keys = new Float64Array(count);
  const years = option === "release" ? new Uint32Array(count) : undefined;
  let maxKey = 0;
  let maxYear = 0;
  for (let index = 0; index < count; index++) {
    const item = list[index];
    const key = option === "rating" ? ratingKey(item) : Math.min(addedTime(item), MAX_ADDED);
    keys[index] = key;
    if (key > maxKey) maxKey = key;
    if (years) {
      const year = releaseYear(item, now) ?? 0;
      years[index] = year;
      if (year > maxYear) maxYear = year;
    }
  }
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
