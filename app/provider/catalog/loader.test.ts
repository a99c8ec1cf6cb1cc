import { describe, expect, it, vi } from "vitest";
import { createAppStore, type AppStore } from "../../state/createAppStore";
import type { Profile } from "../../state/records";
import { CatalogCache, cacheFileName, cacheOwner } from "./cacheFile";
import { CatalogLoader, type CatalogClient } from "./loader";
import { createCatalogLoadStore } from "./loadState";
import { CatalogWorkRunner } from "./runWork";
import {
  bodyChunks,
  filmCategories,
  inProcessWorker,
  memoryStores,
  sampleFilms,
} from "./testing/fixtures";

const HOUR = 3600_000;
const noon = new Date(2026, 2, 10, 12, 0, 0).getTime();

const home: Profile = {
  id: "p1",
  name: "Maison",
  baseUrl: "http://portal.test",
  username: "bob",
  password: "hunter2",
  createdAt: 1,
};
const other: Profile = { ...home, id: "p2", name: "Bureau", username: "alice" };

/** A portal in memory: lists per profile user, every request counted, bodies optionally held. */
function fakePortal() {
  const lists = {
    live: [
      { stream_id: 1, name: "Alpage TV", stream_icon: "http://portal.test/live/bob/hunter2/1.png" },
    ],
    movies: sampleFilms(30),
    series: [{ series_id: 5, name: "Les Horizons" }],
  };
  const requests: string[] = [];
  let hold: Promise<void> | null = null;
  let failure: Error | null = null;
  /** Runs inside the cancellation of a download, as an interface reacting at once would. */
  const onAbort: { run: (() => void) | null } = { run: null };
  const client = (profile: Profile): CatalogClient => ({
    getAccountInfo: async () =>
      ({ user_info: { username: profile.username, status: "Active" } }) as never,
    getLiveCategories: async () => [{ category_id: "1", category_name: "Suisse" }],
    getMovieCategories: async () => filmCategories,
    getSeriesCategories: async () => [],
    fetchBytes: async (action, onProgress, signal) => {
      requests.push(`${profile.username}:${action}`);
      signal?.addEventListener("abort", () => onAbort.run?.(), { once: true });
      if (hold) await hold;
      if (failure) throw failure;
      onProgress({ phase: "downloading", received: 10, total: 20 });
      const kind =
        action === "get_live_streams" ? "live" : action === "get_vod_streams" ? "movies" : "series";
      return bodyChunks(lists[kind]);
    },
  });
  return {
    lists,
    requests,
    client,
    onAbort,
    holdBodies() {
      let release = () => {};
      hold = new Promise((resolve) => (release = resolve));
      return () => {
        hold = null;
        release();
      };
    },
    fail(error: Error | null) {
      failure = error;
    },
  };
}

/** One program start: a fresh state and loader over the same files. */
function start(
  files: ReturnType<typeof memoryStores>,
  portal: ReturnType<typeof fakePortal>,
  clock: { now: number },
  profiles: Profile[] = [home],
  workers = false,
) {
  const store: AppStore = createAppStore();
  for (const profile of profiles) store.getState().addProfile(profile);
  store.getState().activateProfile(profiles[0].id);
  const loadStates = createCatalogLoadStore();
  const loader = new CatalogLoader({
    store,
    loadStates,
    cache: new CatalogCache(files.open, () => clock.now, workers ? files.newUpload : null),
    runner: new CatalogWorkRunner(() => (workers ? inProcessWorker(files.fetchText) : null)),
    makeClient: portal.client,
    now: () => clock.now,
    writeDelayMs: 0,
    pause: async () => {},
  });
  const unwatch = loader.watch();
  return { store, loadStates, loader, unwatch };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 5));

async function loadAll(loader: CatalogLoader) {
  for (const kind of ["live", "movies", "series"] as const) await loader.load(kind);
  await settle(); // the delayed copies
}

describe("catalog loader", () => {
  it("downloads on first start, then shows films and series from the saved copy the same day", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const clock = { now: noon };
    const first = start(files, portal, clock);
    await loadAll(first.loader);
    const state = first.store.getState();
    expect([state.liveStreams.length, state.movies.length, state.series.length]).toEqual([
      1, 30, 1,
    ]);
    expect(state.accountInfo).not.toBeNull();
    expect(portal.requests).toHaveLength(3);
    expect([...files.files.keys()].sort()).toEqual(
      ["live", "movies", "series"].map((kind) => cacheFileName("p1", kind as never)).sort(),
    );
    // No credential reaches a file, whatever field carries it.
    for (const file of files.files.values())
      expect(JSON.stringify([...file])).not.toContain("hunter2");
    first.unwatch();

    clock.now = noon + 2 * HOUR;
    portal.requests.length = 0;
    const second = start(files, portal, clock);
    await loadAll(second.loader);
    const again = second.store.getState();
    expect([again.liveStreams.length, again.movies.length, again.series.length]).toEqual([
      1, 30, 1,
    ]);
    expect(portal.requests).toEqual(["bob:get_live_streams"]);
    expect(second.loadStates.getState().movies.loadedAt).toBe(noon);

    // The next day, films are checked again.
    clock.now = noon + 24 * HOUR;
    portal.requests.length = 0;
    const third = start(files, portal, clock);
    await third.loader.load("movies");
    expect(portal.requests).toEqual(["bob:get_vod_streams"]);
  });

  it("saves through the worker's upload the same files as from the text, and starts from them", async () => {
    const portal = fakePortal();
    const clock = { now: noon };
    const fromText = memoryStores();
    await loadAll(start(fromText, portal, clock).loader);
    const uploaded = memoryStores();
    const first = start(uploaded, portal, clock, [home], true);
    await loadAll(first.loader);
    await settle(); // the worker's posts settle after the catalogs are shown
    expect(uploaded.posted).toHaveLength(3);
    expect(uploaded.uploads.size).toBe(0); // every upload was used
    expect([...uploaded.files]).toEqual([...fromText.files]);
    first.unwatch();

    portal.requests.length = 0;
    const second = start(uploaded, portal, clock, [home], true);
    await loadAll(second.loader);
    expect(second.store.getState().movies).toHaveLength(30);
    expect(portal.requests).toEqual(["bob:get_live_streams"]);
  });

  it("leaves an unchanged download unapplied and moves the checked time", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const clock = { now: noon };
    const { store, loader, loadStates } = start(files, portal, clock);
    await loader.load("movies");
    await settle();
    const shown = store.getState().movies;
    const listener = vi.fn();
    store.subscribe(listener);

    clock.now = noon + HOUR;
    await loader.load("movies", true);
    expect(store.getState().movies).toBe(shown);
    expect(listener).not.toHaveBeenCalled();
    expect(loadStates.getState().movies).toMatchObject({ loading: false, loadedAt: noon + HOUR });
    await settle();
    const file = files.files.get(cacheFileName("p1", "movies"))!;
    expect(file.get("checked")).toEqual({ owner: cacheOwner(home), savedAt: noon + HOUR });
    expect((file.get("catalog") as { savedAt: number }).savedAt).toBe(noon);

    // A changed list is applied.
    portal.lists.movies = sampleFilms(31);
    await loader.load("movies", true);
    expect(store.getState().movies).toHaveLength(31);
  });

  it("resets on a password change but not on a renaming", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const { store, loader, loadStates } = start(files, portal, { now: noon });
    await loader.load("live");
    store.getState().updateProfile({ ...home, name: "Chalet" });
    expect(store.getState().liveStreams).toHaveLength(1);
    expect(loadStates.getState().live.loadedAt).toBe(noon);

    store.getState().updateProfile({ ...home, name: "Chalet", password: "new-secret" });
    expect(store.getState().liveStreams).toHaveLength(0);
    expect(loadStates.getState().live.loadedAt).toBeNull();
  });

  it("ignores the copy of another user name and downloads", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const clock = { now: noon };
    await loadAll(start(files, portal, clock).loader);
    portal.requests.length = 0;
    const renamed = { ...home, username: "bobby" };
    const { store, loader } = start(files, portal, clock, [renamed]);
    await loader.load("movies");
    expect(portal.requests).toEqual(["bobby:get_vod_streams"]);
    expect(store.getState().movies).toHaveLength(30);
  });

  it("empties the three files of a deleted subscription", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const { store, loader } = start(files, portal, { now: noon }, [home, other]);
    await loadAll(loader);
    store.getState().removeProfile("p1");
    await settle();
    for (const kind of ["live", "movies", "series"] as const)
      expect(files.files.get(cacheFileName("p1", kind))?.size).toBe(0);
  });

  it("leaves no error on the new subscription when switching during a download", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const { store, loader, loadStates } = start(files, portal, { now: noon }, [home, other]);
    const release = portal.holdBodies();
    const loading = loader.load("movies");
    await settle();
    expect(loadStates.getState().movies.loading).toBe(true);
    store.getState().activateProfile("p2");
    release();
    await loading;
    expect(store.getState().movies).toHaveLength(0);
    expect(loadStates.getState().movies).toMatchObject({
      loading: false,
      error: null,
      loadedAt: null,
    });
    await loader.load("movies");
    expect(store.getState().movies).toHaveLength(30);
    expect(portal.requests).toEqual(["bob:get_vod_streams", "alice:get_vod_streams"]);
  });

  it("keeps a load of the new subscription started from within the old one's cancellation", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const { store, loader, loadStates } = start(files, portal, { now: noon }, [home, other]);
    const release = portal.holdBodies();
    void loader.load("movies");
    await settle();
    let reentered: Promise<void> | undefined;
    portal.onAbort.run = () => {
      portal.onAbort.run = null;
      reentered = loader.load("movies");
    };
    store.getState().activateProfile("p2");
    release();
    await reentered;
    expect(store.getState().movies).toHaveLength(30);
    expect(loadStates.getState().movies).toMatchObject({ loading: false, error: null });
    expect(portal.requests).toEqual(["bob:get_vod_streams", "alice:get_vod_streams"]);
  });

  it("keeps the data shown when a reload fails and reports the provider's message", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const { store, loader, loadStates } = start(files, portal, { now: noon });
    await loader.load("live");
    portal.fail(new Error("Réponse inattendue du serveur."));
    await loader.load("live", true);
    expect(store.getState().liveStreams).toHaveLength(1);
    expect(loadStates.getState().live).toMatchObject({
      loading: false,
      error: "Réponse inattendue du serveur.",
    });
  });

  it("reads a saved copy early only once and only into an empty list", async () => {
    const files = memoryStores();
    const portal = fakePortal();
    const clock = { now: noon };
    await loadAll(start(files, portal, clock).loader);
    portal.requests.length = 0;
    const { store, loader, loadStates } = start(files, portal, clock);
    await Promise.all([loader.earlyRead("series"), loader.earlyRead("series")]);
    expect(store.getState().series).toHaveLength(1);
    expect(loadStates.getState().series.loadedAt).toBeNull();
    expect(portal.requests).toEqual([]);
    // The load that follows finds the copy fresh: no request today.
    await loader.load("series");
    expect(portal.requests).toEqual([]);
    expect(loadStates.getState().series.loadedAt).toBe(noon);
  });
});
