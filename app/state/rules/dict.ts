// Small helpers for the plain-object maps of the state. They never change a map in place, and
// build maps with spreads or Object.fromEntries only: a plain assignment of a "__proto__" key read
// from a file would change the object's prototype instead of adding an entry.
import type { Dict } from "../records";

export function hasKey(map: Dict<unknown>, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(map, key);
}

/** A copy of the map without the key; the map itself when the key is absent. */
export function withoutKey<T>(map: Dict<T>, key: string): Dict<T> {
  if (!hasKey(map, key)) return map;
  const next = { ...map };
  delete next[key];
  return next;
}

/** A copy of the map without the keys that start with the prefix; the map itself when none does. */
export function withoutPrefix<T>(map: Dict<T>, prefix: string): Dict<T> {
  let next: Dict<T> | null = null;
  for (const key of Object.keys(map)) {
    if (!key.startsWith(prefix)) continue;
    next ??= { ...map };
    delete next[key];
  }
  return next ?? map;
}

/** The key whose value ranks lowest by `rank`, or undefined for an empty map. */
export function lowestKey<T>(map: Dict<T>, rank: (value: T) => number): string | undefined {
  let lowest: string | undefined;
  let lowestRank = Infinity;
  for (const key of Object.keys(map)) {
    const value = rank(map[key]);
    if (lowest === undefined || value < lowestRank) {
      lowest = key;
      lowestRank = value;
    }
  }
  return lowest;
}

/** The entries of an unchecked object whose key passes `isKey` and whose value `read` accepts. */
export function validEntries<T>(
  value: unknown,
  isKey: (key: string) => boolean,
  read: (raw: unknown) => T | null,
): Dict<T> {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return {};
  const entries: [string, T][] = [];
  for (const [key, raw] of Object.entries(value)) {
    const entry = isKey(key) ? read(raw) : null;
    if (entry !== null) entries.push([key, entry]);
  }
  return Object.fromEntries(entries);
}
