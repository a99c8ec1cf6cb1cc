const allMemos = new Set<BoundedMemo<unknown, unknown>>();

/**
 * A per-name result cache that empties itself once it holds `capacity` entries, so that a
 * long session over many catalogs never grows it without bound.
 */
export class BoundedMemo<K, V> {
  private readonly entries = new Map<K, V>();

  constructor(private readonly capacity: number) {
    allMemos.add(this as BoundedMemo<unknown, unknown>);
  }

  get(key: K): V | undefined {
    return this.entries.get(key);
  }

  set(key: K, value: V): V {
    if (this.entries.size >= this.capacity) this.entries.clear();
    this.entries.set(key, value);
    return value;
  }

  get size(): number {
    return this.entries.size;
  }

  clear(): void {
    this.entries.clear();
  }
}

/** Empties every title-analysis cache (benchmarks measure cold runs with it). */
export function clearTitleMemos(): void {
  for (const memo of allMemos) memo.clear();
}
