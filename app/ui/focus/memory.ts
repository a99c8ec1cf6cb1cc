// The memory of the last focused item of each list: bounded, newest written last.

export interface MemoryEntry {
  /** Focused index. */
  index: number;
  /** Scroll offset in pixels. */
  top: number;
  /** Identity of the focused item, when known. */
  id?: string | number;
}

export const MEMORY_LIMIT = 200;

export class FocusMemory {
  private readonly entries = new Map<string, MemoryEntry>();

  constructor(private readonly limit = MEMORY_LIMIT) {}

  /** A missing key reads as index 0 and top 0. */
  read(key: string): MemoryEntry {
    return this.entries.get(key) ?? { index: 0, top: 0 };
  }

  has(key: string): boolean {
    return this.entries.has(key);
  }

  /** Merges into the entry and makes it the newest; drops the oldest beyond the limit. */
  write(key: string, change: Partial<MemoryEntry>): void {
    const merged = { ...this.read(key), ...change };
    this.entries.delete(key);
    this.entries.set(key, merged);
    if (this.entries.size > this.limit) {
      const oldest = this.entries.keys().next().value;
      if (oldest !== undefined) this.entries.delete(oldest);
    }
  }

  clear(): void {
    this.entries.clear();
  }

  get size(): number {
    return this.entries.size;
  }
}

/** The memory key built from a list of parts, as JSON text. */
export function memoryKey(...parts: readonly unknown[]): string {
  return JSON.stringify(parts);
}
