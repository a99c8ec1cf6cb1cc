// Orders film and series name keys: distinct names ranked once, positions by the rank of their
// name, both with stable radix passes where the keys allow.
import { radixOrder } from "./radixOrder";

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

/** Each position's name as its rank among the distinct names, and those names in order. */
export interface RankedNames {
  /** Rank of the name at each position given (other positions stay 0). */
  ranks: Uint32Array;
  /** The distinct names in code-unit order. */
  sorted: string[];
}

/**
 * Ranks the names at `positions` (all when omitted). Versions of one work share their name:
 * the distinct names are ordered once.
 */
export function rankNames(names: readonly string[], positions?: Int32Array): RankedNames {
  const numbers = new Map<string, number>();
  const distinct: string[] = [];
  const ranks = new Uint32Array(names.length);
  const count = positions ? positions.length : names.length;
  for (let at = 0; at < count; at++) {
    const position = positions ? positions[at] : at;
    const name = names[position];
    let number = numbers.get(name);
    if (number === undefined) {
      number = distinct.length;
      distinct.push(name);
      numbers.set(name, number);
    }
    ranks[position] = number;
  }
  const order = orderTexts(distinct);
  const rankOfNumber = new Uint32Array(distinct.length);
  const sorted: string[] = new Array(distinct.length);
  for (let rank = 0; rank < order.length; rank++) {
    rankOfNumber[order[rank]] = rank;
    sorted[rank] = distinct[order[rank]];
  }
  for (let at = 0; at < count; at++) {
    const position = positions ? positions[at] : at;
    ranks[position] = rankOfNumber[ranks[position]];
  }
  return { ranks, sorted };
}

/** Name keys in code-unit order, ties in list order. */
export function orderByName(keyed: Int32Array, names: readonly string[]): Int32Array {
  return radixOrder(keyed, rankNames(names, keyed).ranks);
}
