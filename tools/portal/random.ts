// Deterministic choices: every value depends only on the seed, a purpose and an index, so any
// item of a catalog can be made on its own, in any order, and comes out the same every run.

/** One round of MurmurHash3's block mixing. */
function mix(hash: number, value: number): number {
  let k = Math.imul(value, 0xcc9e2d51);
  k = Math.imul((k << 15) | (k >>> 17), 0x1b873593);
  const h = hash ^ k;
  return (Math.imul((h << 13) | (h >>> 19), 5) + 0xe6546b64) | 0;
}

/** A 32-bit hash of the seed, a purpose and up to two indexes. */
export function hash32(seed: number, purpose: number, index: number, extra = 0): number {
  let h = mix(mix(mix(mix(0x9747b28c, seed), purpose), index), extra);
  h ^= h >>> 16;
  h = Math.imul(h, 0x85ebca6b);
  h ^= h >>> 13;
  h = Math.imul(h, 0xc2b2ae35);
  return (h ^ (h >>> 16)) >>> 0;
}

export class Chooser {
  constructor(readonly seed: number) {}

  /** A number in [0, 1). */
  unit(purpose: number, index: number, extra = 0): number {
    return hash32(this.seed, purpose, index, extra) / 4294967296;
  }

  /** An integer in [0, count). */
  below(count: number, purpose: number, index: number, extra = 0): number {
    return Math.floor(this.unit(purpose, index, extra) * count);
  }

  pick<T>(list: readonly T[], purpose: number, index: number, extra = 0): T {
    return list[this.below(list.length, purpose, index, extra)];
  }

  chance(probability: number, purpose: number, index: number, extra = 0): boolean {
    return this.unit(purpose, index, extra) < probability;
  }
}
