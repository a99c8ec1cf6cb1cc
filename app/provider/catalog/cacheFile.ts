// The saved copies of the catalog: one store file per subscription and kind
// ("catalog-{id}-{kind}.json") holding the scrubbed catalog text and when the provider's copy
// was last found unchanged. A copy belongs to the address and user name it was made with, so
// editing either makes it unusable. Operations on one file run strictly one after another.
// The text itself (~100 MB for a large film catalog) never crosses the bridge: it is read from
// an address the worker fetches and written from an upload the worker posted.
import type { StoreFile, TextUpload } from "../../host/store";
import type { Profile } from "../../state/records";
import type { CatalogKind } from "../types";
import { sha256Hex } from "./sha256";
import { markCatalogStep } from "./workTimings";

export const CATALOG_KINDS: readonly CatalogKind[] = ["live", "movies", "series"];
export const CACHE_FORMAT_VERSION = 1;

export type CacheProfile = Pick<Profile, "id" | "baseUrl" | "username">;

/** Opens a store file without automatic saving and with empty defaults. */
export type OpenCacheStore = (name: string) => Promise<StoreFile>;

/** Makes an address to post a new copy's text to; null where there is none. */
export type NewTextUpload = () => Promise<TextUpload>;

export interface SavedCopy {
  /** Where the scrubbed catalog's JSON text is fetched from, once. */
  url: string;
  /** When it was saved or last confirmed unchanged, in milliseconds. */
  savedAt: number;
  /**
   * Lets the file go once the text was fetched (or will not be): the address works only while
   * the file is open, and later operations on the file wait until then.
   */
  release(): void;
}

/** The copy's entry without its text. */
interface CatalogFields {
  version: number;
  owner: string;
  savedAt: number;
}

interface CatalogEntry extends CatalogFields {
  data: string;
}

/** How long an unreleased copy holds its file at most. */
const READ_HOLD_MS = 60_000;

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

function isCatalogFields(value: unknown): value is CatalogFields {
  if (typeof value !== "object" || value === null) return false;
  const entry = value as Partial<CatalogFields>;
  return (
    entry.version === CACHE_FORMAT_VERSION &&
    typeof entry.owner === "string" &&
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
  readonly #newUpload: NewTextUpload | null;
  readonly #chains = new Map<string, Promise<unknown>>();
  readonly #now: () => number;

  /**
   * `open` is null where no cache files exist (outside the host); without `newUpload`, new
   * copies are written from their text.
   */
  constructor(
    open: OpenCacheStore | null,
    now: () => number = Date.now,
    newUpload: NewTextUpload | null = null,
  ) {
    this.#open = open;
    this.#now = now;
    this.#newUpload = newUpload;
  }

  /** Whether a copy can be kept for this profile. */
  canSave(profileId: string): boolean {
    return this.#open !== null && CACHEABLE_ID.test(profileId);
  }

  /**
   * The profile's copy, or null when there is none, it is damaged or it belongs to another
   * owner. The caller must `release` it.
   */
  read(profile: CacheProfile, kind: CatalogKind): Promise<SavedCopy | null> {
    const owner = cacheOwner(profile);
    return new Promise<SavedCopy | null>((resolve) => {
      const reading = this.#withFile(profile.id, kind, null, async (file) => {
        // The host has read and parsed the whole file by now: benchmarks time that step.
        markCatalogStep(kind, "saved:file loaded");
        const catalog = await file.readText("catalog", "data");
        if (!catalog || !isCatalogFields(catalog.fields) || catalog.fields.owner !== owner)
          return null;
        const checked = checkedTime(await file.get("checked"), owner);
        let release = () => {};
        const released = new Promise<void>((done) => (release = done));
        const timer = setTimeout(release, READ_HOLD_MS);
        resolve({ url: catalog.url, savedAt: Math.max(catalog.fields.savedAt, checked), release });
        await released;
        clearTimeout(timer);
        return null;
      });
      // No copy, or the file failed: the promise above was not settled yet.
      void reading.then(() => resolve(null));
    });
  }

  /** An address for the text of a new copy, or null when there is none to be had. */
  async newUpload(profileId: string): Promise<TextUpload | null> {
    if (!this.#newUpload || !this.canSave(profileId)) return null;
    try {
      return await this.#newUpload();
    } catch {
      return null;
    }
  }

  /** Writes a new copy from its text (where no upload is possible). */
  write(profile: CacheProfile, kind: CatalogKind, raw: string): Promise<void> {
    return this.#writeCopy(profile, kind, (file, fields) =>
      file.set("catalog", { ...fields, data: raw } satisfies CatalogEntry),
    );
  }

  /** Writes a new copy whose text was posted to `upload`: the same file as `write` makes. */
  writeUploaded(profile: CacheProfile, kind: CatalogKind, upload: TextUpload): Promise<void> {
    return this.#writeCopy(profile, kind, (file, fields) =>
      file.setWithText("catalog", { ...fields }, "data", upload),
    );
  }

  #writeCopy(
    profile: CacheProfile,
    kind: CatalogKind,
    setCatalog: (file: StoreFile, fields: CatalogFields) => Promise<void>,
  ): Promise<void> {
    const owner = cacheOwner(profile);
    return this.#withFile(profile.id, kind, undefined, async (file) => {
      const savedAt = this.#now();
      await setCatalog(file, { version: CACHE_FORMAT_VERSION, owner, savedAt });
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
