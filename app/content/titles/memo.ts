const allMemos = new Set<BoundedMemo<unknown>>();

/**
 * Entries per map. A map of more than 4096 entries keeps its table as a large object, and
 * every insert into it then costs several times more; a memo is spread over maps kept well
 * below that size.
 */
const SHARD_ENTRIES = 2048;

/**
 * A per-name result cache that empties itself once it holds `capacity` entries, so that a
 * long session over many catalogs never grows it without bound.
 */
export class BoundedMemo<V> {
  private readonly shards: Map<string, V>[] = [];
  private readonly mask: number;
  private count = 0;

  constructor(private readonly capacity: number) {
    let shards = 1;
    while (shards * SHARD_ENTRIES < capacity) shards *= 2;
    for (let shard = 0; shard < shards; shard++) this.shards.push(new Map());
    this.mask = shards - 1;
    allMemos.add(this as BoundedMemo<unknown>);
  }

  /** The map of a key, from its length and middle character: cheap, and spread enough. */
  private shardOf(key: string): Map<string, V> {
    return this.shards[(key.length + key.charCodeAt(key.length >> 1)) & this.mask];
  }

  get(key: string): V | undefined {
    return this.shardOf(key).get(key);
  }

  set(key: string, value: V): V {
    if (this.count >= this.capacity) this.clear();
    const shard = this.shardOf(key);
    const before = shard.size;
    shard.set(key, value);
    this.count += shard.size - before;
    return value;
  }

  get size(): number {
    return this.count;
  }

  clear(): void {
    for (const shard of this.shards) shard.clear();
    this.count = 0;
  }
}

/** Empties every title-analysis cache (benchmarks measure cold runs with it). */
export function clearTitleMemos(): void {
  for (const memo of allMemos) memo.clear();
}
