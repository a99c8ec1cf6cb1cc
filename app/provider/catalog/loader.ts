// Fills the application state with the active subscription's catalog and keeps it current:
// the saved copy first, then the provider in the background, the heavy work in the worker.
// Every step after an await checks that the load is still wanted (not cancelled, same
// subscription, still the Xtream source) and otherwise stops without touching anything.
import type { AppState } from "../../state/actions/types";
import type { AppStore } from "../../state/createAppStore";
import type { Profile } from "../../state/records";
import type { ProgressListener } from "../xtream/body";
import type { CatalogListAction } from "../xtream/client";
import { isAbortError } from "../xtream/errors";
import type { AccountInfo, CatalogKind, Category } from "../types";
import type { CatalogCache } from "./cacheFile";
import { isFresh, isFreshToday } from "./freshness";
import { seedFilmGroups, seedSeriesGroups } from "./grouping";
import { initialLoadStates, patchLoadState, type CatalogLoadStore } from "./loadState";
import { LOAD_ERROR, type DownloadRequest } from "./protocol";
import type { CatalogWorkRunner } from "./runWork";
import { unpackParcel, type UnpackedCatalog, type Yield } from "./unpack";
import { markCatalogStep, markWorkerSteps } from "./workTimings";
import { yieldNow } from "./yieldNow";

/** The client calls a load makes; `XtreamClient` has them all. */
export interface CatalogClient {
  getAccountInfo(signal?: AbortSignal): Promise<AccountInfo>;
  getLiveCategories(signal?: AbortSignal): Promise<Category[]>;
  getMovieCategories(signal?: AbortSignal): Promise<Category[]>;
  getSeriesCategories(signal?: AbortSignal): Promise<Category[]>;
  fetchBytes(
    action: CatalogListAction,
    onProgress: ProgressListener,
    signal?: AbortSignal,
  ): Promise<Uint8Array[]>;
}

export interface CatalogLoaderOptions {
  store: AppStore;
  loadStates: CatalogLoadStore;
  cache: CatalogCache;
  runner: CatalogWorkRunner;
  makeClient(profile: Profile): CatalogClient;
  now?: () => number;
  /** Delay before a new copy is written (the lists on screen come first). */
  writeDelayMs?: number;
  pause?: Yield;
}

type Credentials = Pick<Profile, "id" | "baseUrl" | "username" | "password">;

interface RunningLoad {
  controller: AbortController;
  done: Promise<void>;
}

interface Shown {
  hash: string;
  savedAt: number;
}

export const WRITE_DELAY_MS = 1500;

function sameCredentials(a: Credentials | null, b: Credentials | null): boolean {
  if (!a || !b) return a === b;
  return (
    a.id === b.id &&
    a.baseUrl === b.baseUrl &&
    a.username === b.username &&
    a.password === b.password
  );
}

function credentialsOf(profile: Profile): Credentials {
  const { id, baseUrl, username, password } = profile;
  return { id, baseUrl, username, password };
}

export function activeProfile(state: AppState): Profile | null {
  if (state.source !== "xtream" || state.activeProfileId === null) return null;
  return state.profiles.find((profile) => profile.id === state.activeProfileId) ?? null;
}

function itemCount(state: AppState, kind: CatalogKind): number {
  if (kind === "live") return state.liveStreams.length;
  return kind === "movies" ? state.movies.length : state.series.length;
}

const LIST_ACTION: Record<CatalogKind, CatalogListAction> = {
  live: "get_live_streams",
  movies: "get_vod_streams",
  series: "get_series",
};

export class CatalogLoader {
  readonly #options: Required<Omit<CatalogLoaderOptions, "pause">> & { pause: Yield };
  readonly #running = new Map<CatalogKind, RunningLoad>();
  readonly #earlyReads = new Map<string, Promise<void>>();
  readonly #shown = new Map<string, Shown>();
  #owner: Credentials | null = null;
  #unwatch: (() => void) | null = null;

  constructor(options: CatalogLoaderOptions) {
    this.#options = {
      now: Date.now,
      writeDelayMs: WRITE_DELAY_MS,
      pause: yieldNow,
      ...options,
    };
  }

  get #state(): AppState {
    return this.#options.store.getState();
  }

  /** Loads one kind (see the class comment); never rejects, failures land in the load state. */
  load(kind: CatalogKind, force = false): Promise<void> {
    this.watch();
    const profile = activeProfile(this.#state);
    if (!profile) return Promise.resolve();
    if (!sameCredentials(profile, this.#owner)) this.reset();
    this.#owner = credentialsOf(profile);
    const running = this.#running.get(kind);
    if (running && !force) return running.done;
    const loadedAt = this.#options.loadStates.getState()[kind].loadedAt;
    if (!force && loadedAt !== null && isFresh(kind, loadedAt, this.#options.now())) {
      return Promise.resolve();
    }
    const controller = new AbortController();
    const load: RunningLoad = { controller, done: Promise.resolve() };
    this.#running.set(kind, load);
    load.done = this.#run(kind, force, profile, controller).finally(() => {
      if (this.#running.get(kind) === load) this.#running.delete(kind);
    });
    // The replaced load is cancelled once the new one is in place, for the same reason as in
    // `reset`.
    running?.controller.abort();
    return load.done;
  }

  /** Whether the load of `controller` may still change anything. */
  #stillValid(controller: AbortController, profile: Credentials): boolean {
    if (controller.signal.aborted) return false;
    return (
      sameCredentials(activeProfile(this.#state), profile) && sameCredentials(this.#owner, profile)
    );
  }

  async #run(
    kind: CatalogKind,
    force: boolean,
    profile: Profile,
    controller: AbortController,
  ): Promise<void> {
    const { loadStates } = this.#options;
    const valid = () => this.#stillValid(controller, profile);
    const shownKey = `${profile.id}:${kind}`;
    const firstLoad = loadStates.getState()[kind].loadedAt === null;
    try {
      const nothingShown = !this.#shown.has(shownKey);
      patchLoadState(loadStates, kind, {
        loading: true,
        error: null,
        transfer: { phase: firstLoad && nothingShown ? "reading" : "connecting", received: 0 },
      });
      if (firstLoad && nothingShown) {
        const saved = await this.#readSaved(profile, kind);
        if (!valid()) return;
        if (saved) {
          this.#shown.set(shownKey, { hash: saved.hash, savedAt: saved.savedAt });
          this.#apply(saved.catalog);
          markCatalogStep(kind, "saved:applied");
        }
      }
      const shown = this.#shown.get(shownKey);
      if (firstLoad && !force && kind !== "live" && shown) {
        if (isFreshToday(shown.savedAt, this.#options.now())) {
          patchLoadState(loadStates, kind, { loading: false, loadedAt: shown.savedAt });
          return;
        }
      }
      await this.#download(kind, profile, controller, valid, shownKey);
    } catch (error) {
      if (!valid()) return;
      if (isAbortError(error)) return;
      const message = error instanceof Error && error.message ? error.message : LOAD_ERROR;
      patchLoadState(loadStates, kind, { loading: false, error: message });
      controller.abort();
    }
  }

  async #download(
    kind: CatalogKind,
    profile: Profile,
    controller: AbortController,
    valid: () => boolean,
    shownKey: string,
  ): Promise<void> {
    const { loadStates, cache, runner } = this.#options;
    const signal = controller.signal;
    patchLoadState(loadStates, kind, { transfer: { phase: "connecting", received: 0 } });
    const client = this.#options.makeClient(profile);
    const onProgress: ProgressListener = (progress) => {
      if (valid()) patchLoadState(loadStates, kind, { transfer: { ...progress } });
    };
    const categoriesOf = () =>
      kind === "live"
        ? client.getLiveCategories(signal)
        : kind === "movies"
          ? client.getMovieCategories(signal)
          : client.getSeriesCategories(signal);
    const save = cache.canSave(profile.id);
    // A worker posts a new copy's text to the host itself: the address is asked for meanwhile.
    const uploading =
      save && !runner.workersGivenUp ? cache.newUpload(profile.id) : Promise.resolve(null);
    const [accountInfo, categories, chunks, upload] = await Promise.all([
      kind === "live" ? client.getAccountInfo(signal) : Promise.resolve(undefined),
      categoriesOf(),
      client.fetchBytes(LIST_ACTION[kind], onProgress, signal),
      uploading,
    ]);
    if (!valid()) return;
    const shownBefore = this.#shown.get(shownKey);
    const request: DownloadRequest = {
      from: "download",
      kind,
      categories,
      chunks,
      owner: { username: profile.username, password: profile.password },
      save,
      timings: true,
    };
    if (upload) request.upload = upload;
    if (kind === "live") request.accountInfo = accountInfo ?? null;
    if (shownBefore) request.shown = shownBefore.hash;
    const outcome = await runner.run(request, signal);
    markWorkerSteps(`catalog:${kind}:download:worker:`, outcome.result.timings);
    if (!valid()) return;
    let unpacked: UnpackedCatalog | null = null;
    if (outcome.result.changed) {
      unpacked = await unpackParcel(
        { ...outcome.result.head, slices: outcome.slices, items: outcome.items },
        this.#options.pause,
      );
      if (!valid()) return;
    }
    const now = this.#options.now();
    this.#shown.set(shownKey, { hash: outcome.result.hash, savedAt: now });
    if (unpacked) {
      this.#apply(unpacked);
      const { raw, uploaded } = outcome;
      if (raw !== undefined) this.#writeLater(profile, () => cache.write(profile, kind, raw));
      else if (uploaded && upload)
        this.#writeLater(profile, async () => {
          if (await uploaded) await cache.writeUploaded(profile, kind, upload);
        });
    } else {
      void cache.touch(profile, kind);
    }
    patchLoadState(loadStates, kind, { loading: false, loadedAt: now });
  }

  #writeLater(profile: Profile, write: () => Promise<void>): void {
    setTimeout(() => {
      // A subscription deleted meanwhile keeps no copy.
      if (!this.#state.profiles.some((item) => item.id === profile.id)) return;
      void write();
    }, this.#options.writeDelayMs);
  }

  /** The saved copy, processed and unpacked; null when there is none or it cannot be used. */
  async #readSaved(
    profile: Profile,
    kind: CatalogKind,
  ): Promise<{ catalog: UnpackedCatalog; hash: string; savedAt: number } | null> {
    try {
      markCatalogStep(kind, "saved:start");
      const copy = await this.#options.cache.read(profile, kind);
      if (!copy) return null;
      markCatalogStep(kind, "saved:opened");
      let outcome;
      try {
        outcome = await this.#options.runner.run({
          from: "saved",
          kind,
          url: copy.url,
          timings: true,
        });
      } finally {
        copy.release();
      }
      markWorkerSteps(`catalog:${kind}:saved:worker:`, outcome.result.timings);
      if (!outcome.result.changed) return null;
      markCatalogStep(kind, "saved:processed");
      const catalog = await unpackParcel(
        { ...outcome.result.head, slices: outcome.slices, items: outcome.items },
        this.#options.pause,
      );
      markCatalogStep(kind, "saved:unpacked");
      return { catalog, hash: outcome.result.hash, savedAt: copy.savedAt };
    } catch {
      return null;
    }
  }

  #apply(catalog: UnpackedCatalog): void {
    const state = this.#state;
    if (catalog.kind === "live") {
      state.setAccountInfo(catalog.accountInfo);
      state.setLiveCategories(catalog.categories);
      state.setLiveStreams(catalog.items);
    } else if (catalog.kind === "movies") {
      if (catalog.groups) seedFilmGroups(catalog.items, catalog.categories, catalog.groups);
      state.setMovieCategories(catalog.categories);
      state.setMovies(catalog.items);
    } else {
      if (catalog.groups) seedSeriesGroups(catalog.items, catalog.categories, catalog.groups);
      state.setSeriesCategories(catalog.categories);
      state.setSeries(catalog.items);
    }
  }

  /**
   * Shows the saved copy of a kind nothing has loaded yet, without contacting the provider;
   * used by screens that need the lists soon (detail sheets, the live screen's catalog match).
   */
  earlyRead(kind: CatalogKind): Promise<void> {
    const profile = activeProfile(this.#state);
    if (!profile) return Promise.resolve();
    const key = `${profile.id}:${kind}`;
    const pending = this.#earlyReads.get(key);
    if (pending) return pending;
    if (!this.#earlyReadAllowed(kind, profile)) return Promise.resolve();
    const read = this.#readEarly(kind, profile, key);
    this.#earlyReads.set(key, read);
    return read;
  }

  async #readEarly(kind: CatalogKind, profile: Profile, key: string): Promise<void> {
    const saved = await this.#readSaved(profile, kind);
    if (!saved || !this.#earlyReadAllowed(kind, profile)) return;
    // Data of another subscription still counts as shown: the watcher resets it on a switch,
    // so an owner that differs here can only be a stale one.
    if (this.#owner !== null && !sameCredentials(this.#owner, profile)) return;
    this.#owner = credentialsOf(profile);
    this.#shown.set(key, { hash: saved.hash, savedAt: saved.savedAt });
    this.#apply(saved.catalog);
  }

  #earlyReadAllowed(kind: CatalogKind, profile: Profile): boolean {
    const state = this.#state;
    if (!sameCredentials(activeProfile(state), profile)) return false;
    if (this.#running.has(kind)) return false;
    if (this.#options.loadStates.getState()[kind].loadedAt !== null) return false;
    return itemCount(state, kind) === 0;
  }

  /** Per kind: a load runs for the Xtream source while the list is still empty. */
  loadingFlags(): Record<CatalogKind, boolean> {
    const state = this.#state;
    const states = this.#options.loadStates.getState();
    const flag = (kind: CatalogKind) =>
      state.source === "xtream" && states[kind].loading && itemCount(state, kind) === 0;
    return { live: flag("live"), movies: flag("movies"), series: flag("series") };
  }

  /** Forgets everything about the data shown; on a subscription or source change. */
  reset(): void {
    const running = [...this.#running.values()];
    this.#running.clear();
    this.#earlyReads.clear();
    this.#shown.clear();
    this.#owner = null;
    this.#options.loadStates.setState(initialLoadStates());
    // Cancelling last: abort listeners run at once and the interface may start the new
    // subscription's load from within them, which must find the bookkeeping already reset.
    for (const load of running) load.controller.abort();
  }

  /**
   * Resets on every source or subscription change and empties the saved copies of deleted
   * subscriptions; started by the first load at the latest. Returns the stop function.
   */
  watch(): () => void {
    if (!this.#unwatch) this.#unwatch = this.#subscribe();
    return () => {
      this.#unwatch?.();
      this.#unwatch = null;
    };
  }

  #subscribe(): () => void {
    const { store, cache } = this.#options;
    return store.subscribe((state, previous) => {
      const before = activeProfile(previous);
      const now = activeProfile(state);
      if (state.source !== previous.source || !sameCredentials(before, now)) this.reset();
      if (state.profiles !== previous.profiles) {
        const kept = new Set(state.profiles.map((profile) => profile.id));
        for (const profile of previous.profiles)
          if (!kept.has(profile.id)) void cache.remove(profile.id);
      }
    });
  }
}
