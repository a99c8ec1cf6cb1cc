// The saved copies of the catalog: one store file per subscription and kind
// ("catalog-{id}-{kind}.json") holding the scrubbed catalog text and when the provider's copy
// was last found unchanged. A copy belongs to the address and user name it was made with, so
// editing either makes it unusable. Operations on one file run strictly one after another.
import type { StoreFile } from "../../host/store";
import type { Profile } from "../../state/records";
import type { CatalogKind } from "../types";
import { sha256Hex } from "./sha256";

export const CATALOG_KINDS: readonly CatalogKind[] = ["live", "movies", "series"];
export const CACHE_FORMAT_VERSION = 1;

export type CacheProfile = Pick<Profile, "id" | "baseUrl" | "username">;

/** Opens a store file without automatic saving and with empty defaults. */
export type OpenCacheStore = (name: string) => Promise<StoreFile>;

export interface SavedCopy {
  /** The scrubbed catalog as JSON text. */
  raw: string;
  /** When it was saved or last confirmed unchanged, in milliseconds. */
  savedAt: number;
}

interface CatalogEntry {
  version: number;
  owner: string;
  savedAt: number;
  data: string;
}

interface CheckedEntry {
  owner: string;
  savedAt: number;
}

/** Profile ids a file name can carry; other profiles have no saved copy. */
const CACHEABLE_ID = /^[A-Za-z0-9_-]{1,80}$/;

export function cacheFileName(profileId: string, kind: CatalogKind): string {
  return `catalog-${profileId}-${kind}.json`;
}

/** Whose copy it is: SHA-256 of the address, a line feed and the user name. */
export function cacheOwner(profile: Pick<Profile, "baseUrl" | "username">): string {
  return sha256Hex(`${profile.baseUrl}\n${profile.username}`);
}

function isCatalogEntry(value: unknown): value is CatalogEntry {
  if (typeof value !== "object" || value === null) return false;
  const entry = value as Partial<CatalogEntry>;
  return (
    entry.version === CACHE_FORMAT_VERSION &&
    typeof entry.owner === "string" &&
    typeof entry.data === "string" &&
    typeof entry.savedAt === "number" &&
    Number.isFinite(entry.savedAt)
  );
}

function checkedTime(value: unknown, owner: string): number {
  if (typeof value !== "object" || value === null) return 0;
  const entry = value as Partial<CheckedEntry>;
  return entry.owner === owner &&
    typeof entry.savedAt === "number" &&
    Number.isFinite(entry.savedAt)
    ? entry.savedAt
    : 0;
}

export class CatalogCache {
  readonly #open: OpenCacheStore | null;
  readonly #chains = new Map<string, Promise<unknown>>();
  readonly #now: () => number;

  /** `open` is null where no cache files exist (outside the host). */
  constructor(open: OpenCacheStore | null, now: () => number = Date.now) {
    this.#open = open;
    this.#now = now;
  }

  /** Whether a copy can be kept for this profile. */
  canSave(profileId: string): boolean {
    return this.#open !== null && CACHEABLE_ID.test(profileId);
  }

  /** The profile's copy, or null when there is none, it is damaged or it belongs to another owner. */
  read(profile: CacheProfile, kind: CatalogKind): Promise<SavedCopy | null> {
    const owner = cacheOwner(profile);
    return this.#withFile(profile.id, kind, null, async (file) => {
      const catalog = await file.get("catalog");
      if (!isCatalogEntry(catalog) || catalog.owner !== owner) return null;
      const checked = checkedTime(await file.get("checked"), owner);
      return { raw: catalog.data, savedAt: Math.max(catalog.savedAt, checked) };
    });
  }

  write(profile: CacheProfile, kind: CatalogKind, raw: string): Promise<void> {
    const owner = cacheOwner(profile);
    return this.#withFile(profile.id, kind, undefined, async (file) => {
      const savedAt = this.#now();
      const entry: CatalogEntry = { version: CACHE_FORMAT_VERSION, owner, savedAt, data: raw };
      await file.set("catalog", entry);
      await file.set("checked", { owner, savedAt } satisfies CheckedEntry);
      await file.save();
    });
  }

  /** Records that the provider's copy was just found unchanged. */
  touch(profile: CacheProfile, kind: CatalogKind): Promise<void> {
    const owner = cacheOwner(profile);
    return this.#withFile(profile.id, kind, undefined, async (file) => {
      await file.set("checked", { owner, savedAt: this.#now() } satisfies CheckedEntry);
      await file.save();
    });
  }

  /** Empties the three files of a deleted profile. */
  async remove(profileId: string): Promise<void> {
    await Promise.all(
      CATALOG_KINDS.map((kind) =>
        this.#withFile(profileId, kind, undefined, async (file) => {
          if ((await file.length()) === 0) return;
          await file.clear();
          await file.save();
        }),
      ),
    );
  }

  /** Runs `work` on the opened file after every earlier operation on it; errors give `fallback`. */
  #withFile<T>(
    profileId: string,
    kind: CatalogKind,
    fallback: T,
    work: (file: StoreFile) => Promise<T>,
  ): Promise<T> {
    const open = this.#open;
    if (!open || !CACHEABLE_ID.test(profileId)) return Promise.resolve(fallback);
    const name = cacheFileName(profileId, kind);
    const run = async (): Promise<T> => {
      let file: StoreFile | undefined;
      try {
        file = await open(name);
        return await work(file);
      } catch {
        return fallback;
      } finally {
        await file?.close().catch(() => {});
      }
    };
    const previous = this.#chains.get(name) ?? Promise.resolve();
    const next = previous.then(run, run);
    this.#chains.set(name, next);
    void next.finally(() => {
      if (this.#chains.get(name) === next) this.#chains.delete(name);
    });
    return next;
  }
}
