// Lookups of a catalog list by item id and by category id, built once per list object and
// reused while the list is the same object. Lists are never changed in place, so a new list
// object is the only way its content changes.

const NONE: never[] = [];

const byIdIndexes = new WeakMap<readonly object[], Map<number, object>>();
const byCategoryIndexes = new WeakMap<readonly object[], Map<string, object[]>>();

export function itemsById<T extends object>(
  list: readonly T[],
  idOf: (item: T) => number,
): ReadonlyMap<number, T> {
  let index = byIdIndexes.get(list) as Map<number, T> | undefined;
  if (!index) {
    index = new Map();
    for (const item of list) {
      const id = idOf(item);
      if (!index.has(id)) index.set(id, item);
    }
    byIdIndexes.set(list, index);
  }
  return index;
}

/** The items of one category, in list order; one shared array per category and list. */
export function itemsOfCategory<T extends { category_id?: unknown }>(
  list: readonly T[],
  categoryId: string,
): T[] {
  let index = byCategoryIndexes.get(list) as Map<string, T[]> | undefined;
  if (!index) {
    index = new Map();
    for (const item of list) {
      const key = item.category_id == null ? "" : String(item.category_id);
      const members = index.get(key);
      if (members) members.push(item);
      else index.set(key, [item]);
    }
    byCategoryIndexes.set(list, index);
  }
  return index.get(categoryId) ?? (NONE as T[]);
}
