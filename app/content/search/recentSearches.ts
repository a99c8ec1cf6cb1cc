// The viewers' recent searches, kept in "ondeo-search.bin": read once, written one after another.
import { localStorageEntry, openStore, type OpenOptions, type StoreFile } from "../../host/store";
import { MAX_QUERY_LENGTH, normaliseSearchText, queryCounts } from "./normalise";

export const SEARCH_FILE = "ondeo-search.bin";
const RECENT_KEY = "recent";
export const MAX_RECENT = 10;
const MAX_VIEWER_ID = 100;

/** Viewer id to queries, newest first. */
export type RecentByViewer = Record<string, string[]>;

type Opener = (name: string, options?: OpenOptions) => Promise<StoreFile>;

/** The query as it is kept: trimmed, inner white space collapsed, at most 60 characters. */
export function cleanQuery(query: string): string {
  return query.trim().replace(/\s+/g, " ").slice(0, MAX_QUERY_LENGTH).trim();
}

/** `query` first, without entries of the same normalised form, at most ten. */
export function withRecent(list: readonly string[], query: string): string[] {
  const form = normaliseSearchText(query);
  const rest = list.filter((entry) => entry && normaliseSearchText(entry) !== form);
  return [query, ...rest].slice(0, MAX_RECENT);
}

/** The valid part of a stored value: viewer ids of at most 100 characters, lists of texts. */
export function validRecent(value: unknown): RecentByViewer {
  const recent: RecentByViewer = {};
  if (typeof value !== "object" || value === null || Array.isArray(value)) return recent;
  for (const [viewer, list] of Object.entries(value)) {
    if (viewer.length === 0 || viewer.length > MAX_VIEWER_ID || !Array.isArray(list)) continue;
    const queries: string[] = [];
    for (const entry of list) {
      if (typeof entry !== "string") continue;
      const query = cleanQuery(entry);
      if (queryCounts(query) && queries.length < MAX_RECENT) {
        const form = normaliseSearchText(query);
        if (!queries.some((kept) => normaliseSearchText(kept) === form)) queries.push(query);
      }
    }
    if (queries.length) recent[viewer] = queries;
  }
  return recent;
}

export class RecentSearches {
  private recent: RecentByViewer = {};
  private reading: Promise<void> | undefined;
  private store: StoreFile | undefined;
  private writes: Promise<void> = Promise.resolve();

  constructor(private readonly open: Opener = openStore) {}

  /** Reads the file on first use; anything recorded before the read stays first. */
  load(): Promise<void> {
    this.reading ??= this.read();
    return this.reading;
  }

  private async read(): Promise<void> {
    try {
      this.store = await this.open(SEARCH_FILE, {
        browser: localStorageEntry(SEARCH_FILE, RECENT_KEY),
      });
      const saved = validRecent(await this.store.get(RECENT_KEY));
      const merged: RecentByViewer = { ...saved };
      for (const [viewer, recorded] of Object.entries(this.recent)) {
        let list = saved[viewer] ?? [];
        for (const query of [...recorded].reverse()) list = withRecent(list, query);
        merged[viewer] = list;
      }
      this.recent = merged;
    } catch {
      // An unreadable file leaves the searches of this run in memory only.
    }
  }

  /** The viewer's recent searches, newest first. */
  list(viewer: string): readonly string[] {
    return Object.hasOwn(this.recent, viewer) ? this.recent[viewer] : [];
  }

  /** Puts the query first in the viewer's list, when it is long enough to search. */
  record(viewer: string, query: string): Promise<void> {
    const cleaned = cleanQuery(query);
    if (!queryCounts(cleaned) || viewer.length === 0 || viewer.length > MAX_VIEWER_ID)
      return this.writes;
    this.recent = { ...this.recent, [viewer]: withRecent(this.list(viewer), cleaned) };
    return this.save();
  }

  /** Removes one viewer's searches, or everyone's (first-start setup reset). */
  clear(viewer?: string): Promise<void> {
    if (viewer === undefined) this.recent = {};
    else if (Object.hasOwn(this.recent, viewer)) {
      const rest = { ...this.recent };
      delete rest[viewer];
      this.recent = rest;
    } else return this.writes;
    return this.save();
  }

  /** Drops the lists of viewers that no longer exist. */
  keepViewers(viewerIds: readonly string[]): Promise<void> {
    const kept = new Set(viewerIds);
    const gone = Object.keys(this.recent).filter((viewer) => !kept.has(viewer));
    if (gone.length === 0) return this.writes;
    const rest = { ...this.recent };
    for (const viewer of gone) delete rest[viewer];
    this.recent = rest;
    return this.save();
  }

  /** Finishes the queued writes and closes the file; a later use opens it again. */
  async close(): Promise<void> {
    await this.writes;
    const store = this.store;
    this.store = undefined;
    this.reading = undefined;
    await store?.close().catch(() => undefined);
  }

  /** Queues a write of the lists (merged with the file) after the read and every earlier write. */
  private save(): Promise<void> {
    this.writes = this.writes
      .then(() => this.load())
      .then(async () => {
        if (!this.store) return;
        await this.store.set(RECENT_KEY, this.recent);
        await this.store.save();
      })
      .catch(() => undefined); // a failed write is retried by the next change
    return this.writes;
  }
}

/** Follows the application state: lists of removed viewers go, and all go on a setup reset. */
export function followAppState(
  recent: RecentSearches,
  state: {
    subscribe(listener: (now: StateSlice, before: StateSlice) => void): () => void;
  },
): () => void {
  return state.subscribe((now, before) => {
    if (before.quickStartDone && !now.quickStartDone) void recent.clear();
    else if (now.viewers !== before.viewers)
      void recent.keepViewers(
        now.viewers.filter((viewer) => !viewer.deleted).map((viewer) => viewer.id),
      );
  });
}

interface StateSlice {
  quickStartDone: boolean;
  viewers: readonly { id: string; deleted?: true }[];
}
