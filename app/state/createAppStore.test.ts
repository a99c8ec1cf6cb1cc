import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Movie, Series } from "../provider/types";
import { NO_SERIES_NEWS } from "./appData";
import { createAppStore, type AppStore } from "./createAppStore";
import type { Profile } from "./records";
import { accountKey } from "./rules/accountKey";

const NOW = 1_700_000_000_000;
const profile = (id: string, baseUrl = `http://${id}.example/`, username = "u"): Profile => ({
  id,
  name: id,
  baseUrl,
  username,
  password: "pw",
  createdAt: 1,
});
const movie = (id: number, category = "1", added?: number): Movie => ({
  name: `M${id}`,
  stream_id: id,
  category_id: category,
  added,
});
const show = (id: number): Series => ({ num: id, name: `S${id}`, series_id: id, category_id: "s" });

let store: AppStore;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  store = createAppStore();
});
afterEach(() => vi.useRealTimers());

describe("container", () => {
  it("notifies with new and previous state, and leaves untouched fields identical", () => {
    const before = store.getState();
    const calls: [unknown, unknown][] = [];
    store.subscribe((next, previous) => calls.push([next, previous]));
    store.getState().toggleFavorite(5);
    const after = store.getState();
    expect(calls).toEqual([[after, before]]);
    expect(after.favorites).toEqual([5]);
    expect(after.history).toBe(before.history);
    expect(after.resumePositions).toBe(before.resumePositions);
  });

  it("an update that returns the current state notifies nobody", () => {
    const listener = vi.fn();
    store.subscribe(listener);
    store.getState().noteSeriesSeen({});
    store.getState().forgetKeptReplay("p:1_1");
    store.getState().switchViewer("main");
    store.getState().stopPlayback();
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("favourites and histories", () => {
  it("toggling a favourite twice restores the list", () => {
    store.getState().setFavorites([1, 2]);
    store.getState().toggleFavorite(3);
    store.getState().toggleFavorite(3);
    expect(store.getState().favorites).toEqual([1, 2]);
  });

  it("adding a channel already in the history moves it to the front, keeping 20", () => {
    store.getState().setHistory(Array.from({ length: 20 }, (_, i) => i));
    store.getState().addToHistory(7);
    expect(store.getState().history.slice(0, 3)).toEqual([7, 0, 1]);
    expect(store.getState().history).toHaveLength(20);
    store.getState().addToHistory(99);
    expect(store.getState().history).toHaveLength(20);
    expect(store.getState().history[0]).toBe(99);
  });

  it("recomputes the favourites selection and nothing else", () => {
    store.getState().setMovies([movie(1), movie(2), movie(3)]);
    store.getState().setSelectedMovieCategoryId("favorites");
    store.getState().toggleMovieFavorite(3);
    store.getState().toggleMovieFavorite(99);
    store.getState().toggleMovieFavorite(1);
    expect(store.getState().filteredMovies.map((item) => item.stream_id)).toEqual([3, 1]);
  });
});

describe("filtered lists", () => {
  it("reuses one array per category and list", () => {
    const movies = [movie(1, "a"), movie(2, "b"), movie(3, "a")];
    store.getState().setMovies(movies);
    store.getState().setSelectedMovieCategoryId("a");
    const first = store.getState().filteredMovies;
    store.getState().setSelectedMovieCategoryId("b");
    store.getState().setSelectedMovieCategoryId("a");
    expect(store.getState().filteredMovies).toBe(first);
    expect(first.map((item) => item.stream_id)).toEqual([1, 3]);
    store.getState().setSelectedMovieCategoryId(null);
    expect(store.getState().filteredMovies).toBe(movies);
  });

  it("lists new films of the last 30 days, newest first, reading milliseconds too", () => {
    const day = 86_400;
    const now = NOW / 1000;
    store
      .getState()
      .setMovies([
        movie(1, "1", now - 40 * day),
        movie(2, "1", now - 2 * day),
        movie(3, "1", (now - day) * 1000),
        movie(4, "1"),
      ]);
    store.getState().setSelectedMovieCategoryId("new");
    expect(store.getState().filteredMovies.map((item) => item.stream_id)).toEqual([3, 2]);
  });

  it("series history: news first, then in progress, then history, without duplicates", () => {
    store.getState().setProfiles([profile("p")]);
    store.getState().setActiveProfile("p");
    store.getState().setSeries([1, 2, 3, 4, 5, 6].map(show));
    store.getState().setSelectedSeriesCategoryId("history");
    store.getState().addToSeriesHistory(4);
    store.getState().addToSeriesHistory(3);
    store.getState().saveResumePosition("p:episode:100", 60, 1200, { series: 2 });
    vi.setSystemTime(NOW + 1);
    store.getState().saveResumePosition("p:episode:101", 60, 1200, { series: 5 });
    store.getState().setSeriesNews(
      new Map([
        [6, "episode"],
        [4, "season"],
        [2, "episode"],
      ]),
    );
    expect(store.getState().filteredSeries.map((item) => item.series_id)).toEqual([4, 2, 5, 3]);
  });

  it("film history: films in progress first, then the history", () => {
    store.getState().setProfiles([profile("p")]);
    store.getState().setActiveProfile("p");
    store.getState().setMovies([1, 2, 3].map((id) => movie(id)));
    store.getState().setSelectedMovieCategoryId("history");
    store.getState().addToMovieHistory(1);
    store.getState().addToMovieHistory(2);
    store.getState().saveResumePosition("p:movie:1", 60, 6000);
    expect(store.getState().filteredMovies.map((item) => item.stream_id)).toEqual([1, 2]);
    store.getState().saveResumePosition("p:movie:3", 60, 6000);
    expect(store.getState().filteredMovies.map((item) => item.stream_id)).toEqual([1, 3, 2]);
  });

  it("leaving the live view's kept selection for the live view resets it", () => {
    store.getState().setSelectedCategoryId("kept");
    store.getState().setView("replay");
    expect(store.getState().selectedCategoryId).toBe("kept");
    store.getState().setView("live");
    expect(store.getState().selectedCategoryId).toBeNull();
  });
});

describe("remembered versions, kept replays and track choices", () => {
  it("a second choice within one millisecond gets an `at` one larger", () => {
    store.getState().rememberMovieVersion("t:42", 1, "4.fr");
    store.getState().rememberMovieVersion("t:42", 2, "2.vo");
    expect(store.getState().movieVersions["t:42"]).toEqual({ id: 2, tags: "2.vo", at: NOW + 1 });
  });

  it("ignores invalid group keys", () => {
    const before = store.getState().seriesVersions;
    store.getState().rememberSeriesVersion("bad", 1, "1");
    expect(store.getState().seriesVersions).toBe(before);
  });

  it("keeps replays only with an active profile and forgets them as tombstones", () => {
    const programme = {
      title: "Journal",
      start_timestamp: NOW / 1000 - 3600,
      stop_timestamp: NOW / 1000,
    };
    store.getState().keepReplay(5, programme, 0);
    expect(store.getState().replayKept).toEqual({});
    store.getState().setProfiles([profile("p")]);
    store.getState().setActiveProfile("p");
    store.getState().keepReplay(5, programme, 0);
    const key = `p:5_${programme.start_timestamp}`;
    expect(store.getState().replayKept[key]).toEqual({
      title: "Journal",
      stop: NOW / 1000,
      until: 0,
      at: NOW,
    });
    store.getState().forgetKeptReplay(key);
    expect(store.getState().replayKept[key]).toEqual({ at: NOW + 1, removed: true });
  });

  it("remembers series tracks last, at most 200, writing nothing when unchanged", () => {
    for (let i = 0; i < 201; i++) store.getState().rememberSeriesTracks(i, { audio: "fr" });
    const tracks = store.getState().seriesTracks;
    expect(Object.keys(tracks)).toHaveLength(200);
    expect(tracks.s0).toBeUndefined();
    store.getState().rememberSeriesTracks(5, { audio: "fr" });
    expect(store.getState().seriesTracks).toBe(tracks);
    store.getState().rememberSeriesTracks(5, { subtitles: null });
    expect(Object.keys(store.getState().seriesTracks).at(-1)).toBe("s5");
    expect(store.getState().seriesTracks.s5).toEqual({ audio: "fr", subtitles: null });
  });

  it("sets another viewer's tracks in its stored data", () => {
    store.getState().setViewerTracks("n-x", { subtitles: null, audio: "de", forgetSeries: true });
    expect(store.getState().viewerData["n-x"]).toMatchObject({
      audioLanguage: "de",
      subtitleLanguage: null,
      tracksAt: NOW,
    });
    expect(store.getState().tracksAt).toBe(0);
  });
});

describe("profiles", () => {
  it("removing a profile removes its marks for every viewer and records its account", () => {
    const s = store.getState();
    s.addProfile(profile("p1"));
    s.addProfile(profile("p2"));
    s.saveViewer({ id: "n-b", name: "B", color: 1, kids: false, at: 1 });
    s.saveResumePosition("p1:movie:1", 60, 600);
    s.saveResumePosition("p2:movie:1", 60, 600);
    s.saveResumePosition("p1:movie:2", 599, 600);
    s.noteSeriesSeen({ "p1:9": { modified: 5, at: 1 } });
    store.getState().switchViewer("n-b");
    store.getState().saveResumePosition("p1:movie:3", 60, 600);
    store.getState().setActiveProfile("p1");
    store.getState().removeProfile("p1", 77);

    const state = store.getState();
    expect(state.activeProfileId).toBeNull();
    expect(state.profiles.map((item) => item.id)).toEqual(["p2"]);
    expect(state.resumePositions).toEqual({});
    const main = state.viewerData.main;
    expect(Object.keys(main.resumePositions)).toEqual(["p2:movie:1"]);
    expect(main.watched).toEqual({});
    expect(main.seriesSeen).toEqual({});
    const key = accountKey(profile("p1"));
    expect(state.removedAccounts).toEqual({ [key]: 77 });

    store.getState().addProfile(profile("p3", "HTTP://P1.example//", " u "));
    expect(store.getState().removedAccounts).toEqual({});
  });

  it("keeps the last 50 removed accounts", () => {
    for (let i = 0; i < 52; i++) {
      store.getState().addProfile(profile(`p${i}`));
      store.getState().removeProfile(`p${i}`, i);
    }
    const removed = Object.values(store.getState().removedAccounts);
    expect(removed).toHaveLength(50);
    expect(removed[0]).toBe(2);
  });

  it("activating a subscription empties the catalog, closes the player and records the choice", () => {
    store.getState().addProfile(profile("p"));
    store.getState().setMovies([movie(1)]);
    store.getState().playStream({ name: "Ch", stream_id: 1 }, "http://x/1.ts");
    store.getState().activateProfile("p");
    const state = store.getState();
    expect([state.source, state.activeProfileId, state.movies, state.player.url]).toEqual([
      "xtream",
      "p",
      [],
      null,
    ]);
    expect(state.householdAccount).toEqual({
      account: accountKey(profile("p")),
      device: "",
      at: NOW,
    });
  });

  it("a credentials change of the active subscription resets the catalog, a rename does not", () => {
    store.getState().addProfile(profile("p"));
    store.getState().setActiveProfile("p");
    store.getState().setMovies([movie(1)]);
    store.getState().updateProfile({ ...profile("p"), name: "Renamed" });
    expect(store.getState().movies).toHaveLength(1);
    expect(store.getState().profiles[0]).toMatchObject({ name: "Renamed", updatedAt: NOW });
    store.getState().updateProfile({ ...profile("p"), password: "new", updatedAt: 5 });
    expect(store.getState().movies).toHaveLength(0);
    expect(store.getState().profiles[0].updatedAt).toBe(5);
  });

  it("stores the demonstration catalog only while the source is still the demonstration", async () => {
    let deliver: () => void = () => {};
    const demo = {
      liveCategories: [],
      liveStreams: [{ name: "A", stream_id: 1 }],
      epgData: {},
      movieCategories: [],
      movies: [movie(1)],
      seriesCategories: [],
      series: [show(1)],
    };
    const late = createAppStore({
      loadDemoCatalog: () => new Promise((resolve) => (deliver = () => resolve(demo))),
    });
    const loading = late.getState().loadDemoData();
    expect(late.getState().source).toBe("demo");
    deliver();
    await loading;
    expect(late.getState().filteredMovies).toBe(demo.movies);

    const second = late.getState().loadDemoData();
    late.getState().importPlaylist([], []);
    deliver();
    await second;
    expect([late.getState().source, late.getState().movies]).toEqual(["m3u", []]);
  });
});

describe("viewers", () => {
  beforeEach(() => {
    store.getState().saveViewer({ id: "n-b", name: "B", color: 1, kids: false, at: 1 });
    store
      .getState()
      .saveViewer({ id: "n-gone", name: "", color: 0, kids: false, at: 1, deleted: true });
  });

  it("switching away and back restores favourites, history, positions and tracks exactly", () => {
    const s = store.getState();
    s.setFavorites([1, 2]);
    s.addToHistory(3);
    s.saveResumePosition("p:movie:1", 60, 600);
    s.setTrackLanguages("de", "auto");
    const mine = store.getState();
    store.getState().switchViewer("n-b");
    expect(store.getState().favorites).toEqual([]);
    expect(store.getState().seriesNews).toBe(NO_SERIES_NEWS);
    store.getState().toggleFavorite(9);
    store.getState().switchViewer("main");
    const back = store.getState();
    for (const field of [
      "favorites",
      "history",
      "resumePositions",
      "audioLanguage",
      "subtitleLanguage",
      "tracksAt",
    ] as const)
      expect(back[field]).toEqual(mine[field]);
    expect(back.viewerData["n-b"].favorites).toEqual([9]);
    expect(back.viewerData.main).toBeUndefined();
  });

  it.each(["main", "n-gone", "nobody"])("switching to %s does nothing", (id) => {
    const before = store.getState();
    store.getState().switchViewer(id);
    expect(store.getState()).toBe(before);
  });

  it("removing the main viewer does nothing; removing the active one makes main active", () => {
    const before = store.getState().viewers;
    store.getState().removeViewer("main");
    expect(store.getState().viewers).toBe(before);
    store.getState().switchViewer("n-b");
    store.getState().removeViewer("n-b");
    const state = store.getState();
    expect(state.activeViewerId).toBe("main");
    expect(state.viewerData["n-b"]).toBeUndefined();
    expect(state.viewers.find((viewer) => viewer.id === "n-b")).toMatchObject({
      name: "",
      deleted: true,
      at: NOW,
    });
    expect(state.viewers.find((viewer) => viewer.id === "main")?.avatar).toBeDefined();
  });

  it("a kids viewer cannot change the content languages", () => {
    store.getState().saveViewer({ id: "n-k", name: "K", color: 0, kids: true, at: 1 });
    store.getState().switchViewer("n-k");
    store.getState().setContentLanguages(["fr"], false);
    expect(store.getState().contentLanguages).toBeNull();
    store.getState().switchViewer("main");
    store.getState().setContentLanguages(["fr"], false);
    expect(store.getState()).toMatchObject({
      contentLanguages: ["fr"],
      unlabelledCategories: false,
      settingsAt: { languages: NOW, sort: 0 },
    });
  });
});

describe("clearData", () => {
  it("returns to first run but keeps the PIN, category preferences, language and buffering", () => {
    const s = store.getState();
    s.setParentalPin({ hash: "a".repeat(64), at: 1 });
    s.setCategoryPrefs("none|live", { states: { "1": "hidden" }, order: [], at: 1 });
    s.setLocale("de");
    s.setBufferSize("large");
    s.setQuickStartDone(true);
    s.addProfile(profile("p"));
    s.setFavorites([1]);
    s.saveViewer({ id: "n-b", name: "B", color: 1, kids: false, at: 1 });
    s.setCatalogSort("movies", "name");
    s.setCatalogFilter("series", { uhd: true });
    const before = store.getState();
    store.getState().clearData();
    const after = store.getState();
    expect(after.parentalPin).toBe(before.parentalPin);
    expect(after.categoryPrefs).toBe(before.categoryPrefs);
    expect([after.locale, after.bufferSize]).toEqual(["de", "large"]);
    expect(after).toMatchObject({
      quickStartDone: false,
      profiles: [],
      favorites: [],
      viewers: [{ id: "main", name: "", color: 0, kids: false, at: 0 }],
      catalogSort: { movies: "provider", series: "provider" },
      catalogFilters: { movies: {}, series: {} },
      settingsAt: { languages: 0, sort: 0 },
    });
  });
});
