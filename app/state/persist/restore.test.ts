import { describe, expect, it } from "vitest";
import { createAppStore } from "../createAppStore";
import { restoreSavedState } from "./restore";
import { serialiseState } from "./savedDocument";

const NOW = 1_700_000_000_000;

function restored(document: unknown, compactAllowed = true) {
  const store = createAppStore();
  restoreSavedState(store, document, { compactAllowed, now: NOW });
  return store.getState();
}

const viewer = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  name: id,
  at: 1,
  ...extra,
});
const profile = {
  id: "p",
  name: "P",
  baseUrl: "http://x",
  username: "u",
  password: "pw",
  createdAt: 1,
};

describe("refused documents", () => {
  it.each([
    ["a list", [], "Invalid saved state"],
    ["text that is not JSON", "{", "Invalid saved state"],
    ["JSON text of a number", "42", "Invalid saved state"],
    ["null", null, "Invalid saved state"],
    ["version 2", { version: 2, favorites: [1] }, "Unsupported saved state"],
    ["version as text", { version: "1" }, "Unsupported saved state"],
  ])("%s", (_label, document, message) => {
    const store = createAppStore();
    const before = store.getState();
    expect(() => restoreSavedState(store, document, { compactAllowed: true })).toThrow(message);
    expect(store.getState()).toBe(before);
  });

  it("reads a document without version as version 1, from text or object", () => {
    expect(restored('{"favorites":[3]}').favorites).toEqual([3]);
    expect(restored({ version: 1, favorites: [4] }).favorites).toEqual([4]);
  });
});

describe("settings", () => {
  it.each([
    [{ playbackPreference: "integrated" }, "integrated"],
    [{ playbackPreference: "external" }, "external"],
    [{ playbackPreference: "bogus", playbackChosen: true }, "integrated"],
  ])("playback preference of %j restores %s", (document, expected) => {
    expect(restored(document).playbackPreference).toBe(expected);
  });

  it("an unchosen 'integrated' leaves the platform's preference; a chosen one applies", () => {
    const onWindows = (document: object) => {
      const store = createAppStore({ windows: true });
      restoreSavedState(store, document, { compactAllowed: true });
      return store.getState().playbackPreference;
    };
    expect(onWindows({ playbackPreference: "integrated" })).toBe("auto");
    expect(onWindows({ playbackPreference: "integrated", playbackChosen: true })).toBe(
      "integrated",
    );
  });

  it.each([
    [{ source: "xtream" }, true],
    [{ source: "demo" }, false],
    [{}, false],
    [{ quickStartDone: false, source: "xtream" }, false],
    [{ quickStartDone: true }, true],
  ])("quickStartDone from %j is %s", (document, expected) => {
    expect(restored(document).quickStartDone).toBe(expected);
  });

  it.each([
    ["a".repeat(64), true],
    ["", true],
    ["A".repeat(64), false],
    ["a".repeat(63), false],
  ])("parental PIN hash %s is restored: %s", (hash, kept) => {
    expect(restored({ parentalPin: { hash, at: 5 } }).parentalPin).toEqual(
      kept ? { hash, at: 5 } : null,
    );
  });

  it("keeps valid settings and drops wrong ones member by member", () => {
    const state = restored({
      displayDensity: "huge",
      bufferSize: "large",
      stillWatchingHours: 1,
      startScreen: "lastChannel",
      groupQualities: "no",
      catalogSort: { movies: "name", series: "worst" },
      catalogFilters: { movies: { year: 1850, rating: 7, extra: 1 }, series: { year: "nope" } },
      contentLanguages: [
        "fr",
        "FR",
        "x-ab",
        "toolong",
        5,
        ...Array.from({ length: 40 }, (_, i) => `l${i}`),
      ],
      unlabelledCategories: 0,
      settingsAt: { languages: 5, sort: "x" },
      removedAccounts: { a: 1, b: "2", [`${"k".repeat(301)}`]: 3 },
      householdAccount: { account: "a~b", device: "x".repeat(50), at: 9 },
      locale: "it",
      categoryPrefs: {
        "none|live": { states: { "1": "hidden", "2": "secret" }, order: ["2", 3, "1"], at: "x" },
        broken: { order: [] },
      },
    });
    expect(state).toMatchObject({
      displayDensity: "auto",
      bufferSize: "large",
      stillWatchingHours: 3,
      startScreen: "lastChannel",
      groupQualities: true,
      catalogSort: { movies: "name", series: "provider" },
      catalogFilters: { movies: { rating: 7 }, series: {} },
      unlabelledCategories: true,
      settingsAt: { languages: 5, sort: 0 },
      removedAccounts: { a: 1 },
      householdAccount: { account: "a~b", device: "x".repeat(40), at: 9 },
      locale: "it",
      categoryPrefs: { "none|live": { states: { "1": "hidden" }, order: ["2", "1"], at: 0 } },
    });
    expect(state.contentLanguages).toHaveLength(30);
    expect(state.contentLanguages?.slice(0, 3)).toEqual(["fr", "x-ab", "l0"]);
  });

  it("keeps 'compact' only where the layout offers it", () => {
    expect(restored({ displayDensity: "compact" }, true).displayDensity).toBe("compact");
    expect(restored({ displayDensity: "compact" }, false).displayDensity).toBe("auto");
  });
});

describe("viewer data", () => {
  it("drops invalid entries and bounds every list and map", () => {
    const positions: Record<string, unknown> = {
      short: { time: 20, duration: 100, at: 1 },
      over: { time: 100, duration: 100, at: 1 },
      ok: {
        time: 40,
        duration: 100,
        at: 1,
        device: "d".repeat(70),
        series: 3,
        season: 1,
        title: "",
      },
      [`${"k".repeat(151)}`]: { time: 40, duration: 100, at: 1 },
    };
    for (let i = 0; i < 300; i++) positions[`p:movie:${i}`] = { time: 40, duration: 100, at: i };
    const watched = Object.fromEntries(Array.from({ length: 2500 }, (_, i) => [`p:movie:${i}`, i]));
    const state = restored({
      favorites: [1, 1, -1, 2.5, "3", 2 ** 53, 4],
      history: Array.from({ length: 30 }, (_, i) => i),
      resumePositions: positions,
      watched,
      audioLanguage: "FR",
      subtitleLanguage: "auto",
      seriesTracks: {
        s1: { audio: "de", subtitles: null },
        s2: { audio: "deu", subtitles: "xx1" },
        x3: {},
        s4: 5,
      },
      tracksAt: "now",
    });
    expect(state.favorites).toEqual([1, 4]);
    expect(state.history).toHaveLength(20);
    expect(Object.keys(state.resumePositions)).toHaveLength(200);
    expect(state.resumePositions["p:movie:299"]).toBeDefined();
    expect(state.resumePositions.short).toBeUndefined();
    expect(Object.keys(state.watched)).toHaveLength(2000);
    expect(state.watched["p:movie:2499"]).toBe(2499);
    expect([state.audioLanguage, state.subtitleLanguage, state.tracksAt]).toEqual([
      null,
      "auto",
      0,
    ]);
    expect(state.seriesTracks).toEqual({ s1: { audio: "de", subtitles: null }, s2: {} });
  });

  it("rebuilds a resume entry from its known members only", () => {
    const state = restored({
      resumePositions: {
        "p:episode:1": {
          time: 40,
          duration: 100,
          at: 1,
          device: "d".repeat(70),
          series: 3,
          season: 1,
          title: "",
          x: 1,
        },
      },
    });
    expect(state.resumePositions["p:episode:1"]).toEqual({
      time: 40,
      duration: 100,
      at: 1,
      device: "d".repeat(60),
      series: 3,
    });
  });

  it("ignores a '__proto__' key without changing any prototype", () => {
    const state = restored('{"watched":{"__proto__":{"polluted":1},"p:movie:1":5}}');
    expect(Object.getPrototypeOf(state.watched)).toBe(Object.prototype);
    expect(state.watched["p:movie:1"]).toBe(5);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});

describe("viewers", () => {
  it("keeps the first five live viewers, every tombstone, and revives a tombstoned main", () => {
    const state = restored({
      viewers: [
        viewer("main", { deleted: true, name: "" }),
        viewer("a"),
        viewer("gone", { deleted: true }),
        viewer("b"),
        viewer("c"),
        viewer("d"),
        viewer("e"),
        viewer("a", { name: "duplicate" }),
        viewer("bad id!"),
        { id: 7, name: "seven", at: 1, color: 9, kids: "yes", avatar: "dino", avatarAt: 3 },
      ],
    });
    expect(state.viewers.map((item) => item.id)).toEqual(["main", "a", "gone", "b", "c", "d"]);
    expect(state.viewers[0].deleted).toBeUndefined();
  });

  it("rebuilds viewers member by member", () => {
    const state = restored({
      viewers: [
        {
          id: 7,
          name: "x".repeat(40),
          at: 1,
          color: 9,
          kids: "yes",
          avatar: "dino",
          avatarAt: 3,
          extra: 1,
        },
      ],
    });
    expect(state.viewers).toEqual([
      { id: "main", name: "", color: 0, kids: false, at: 0 },
      {
        id: "7",
        name: "x".repeat(30),
        color: 0,
        kids: false,
        at: 1,
        avatar: "dinosaure",
        avatarAt: 3,
      },
    ]);
  });

  it("keeps the main viewer when it comes after five others", () => {
    const state = restored({
      viewers: [..."abcde"].map((id) => viewer(id)).concat(viewer("main")),
    });
    expect(state.viewers.map((item) => item.id)).toEqual(["a", "b", "c", "d", "main"]);
  });

  it.each([
    ["a tombstone", "gone", "main"],
    ["an unknown viewer", "nobody", "main"],
    ["a live viewer", "b", "b"],
  ])("an active viewer naming %s makes %s active", (_label, saved, active) => {
    const state = restored({
      viewers: [viewer("main"), viewer("b"), viewer("gone", { deleted: true })],
      activeViewerId: saved,
      favorites: [9],
      viewerData: {
        main: { favorites: [1] },
        b: { favorites: [2] },
        gone: { favorites: [3] },
        nobody: {},
      },
    });
    expect(state.activeViewerId).toBe(active);
    expect(state.favorites).toEqual([9]);
    expect(Object.keys(state.viewerData)).toEqual(active === "b" ? ["main"] : ["b"]);
  });
});

describe("sources", () => {
  it("brings back an imported playlist's channels and categories, without films", () => {
    const state = restored({
      source: "m3u",
      playlist: {
        streams: [
          {
            name: "A",
            stream_id: 1,
            direct_source: "http://a",
            stream_type: "live",
            category_id: "1",
          },
          { name: "B", stream_id: "2", direct_source: "http://b", stream_type: "live" },
          { name: "C", stream_id: 3, direct_source: "http://c", stream_type: "movie" },
        ],
        categories: [
          { category_id: "1", category_name: "News" },
          { category_id: 2, category_name: "x" },
        ],
      },
      movies: [{ name: "M", stream_id: 1 }],
    });
    expect(state.source).toBe("m3u");
    expect(state.liveStreams.map((item) => item.name)).toEqual(["A"]);
    expect(state.filteredStreams).toBe(state.liveStreams);
    expect(state.liveCategories).toEqual([{ category_id: "1", category_name: "News" }]);
    expect(state.movies).toEqual([]);
  });

  it("activates a saved subscription and drops malformed profiles", () => {
    const state = restored({
      profiles: [
        profile,
        { ...profile, id: "q", createdAt: "1" },
        { ...profile, id: "r", password: 5 },
      ],
      activeProfileId: "p",
      source: "xtream",
    });
    expect(state.profiles).toEqual([profile]);
    expect([state.source, state.activeProfileId]).toEqual(["xtream", "p"]);
  });

  it("a saved active subscription that no longer exists leaves no source", () => {
    expect(restored({ profiles: [profile], activeProfileId: "gone" })).toMatchObject({
      source: null,
      activeProfileId: null,
    });
  });
});

describe("round trip", () => {
  it("writes the same text as serialising the whole document at once", () => {
    const store = createAppStore();
    store.getState().importPlaylist([{ name: 'A\u2028"', stream_id: 1 }], []);
    store.getState().toggleFavorite(3);
    const text = serialiseState(store.getState());
    expect(JSON.stringify(JSON.parse(text))).toBe(text);
    store.getState().toggleFavorite(4);
    expect(JSON.parse(serialiseState(store.getState())).favorites).toEqual([3, 4]);
  });

  it("a saved document restores to the same document", () => {
    const store = createAppStore();
    const s = store.getState();
    s.addProfile(profile);
    s.setActiveProfile("p");
    s.saveViewer({ id: "n-b", name: "B", color: 2, kids: true, at: 5 });
    s.toggleMovieFavorite(4);
    s.saveResumePosition("p:episode:9", 100, 2000, { series: 2, season: 1, episode: 3 });
    s.rememberSeriesVersion("n:dune|2021", 3, "4.hdr.multi");
    s.setParentalPin({ hash: "b".repeat(64), at: 9 });
    s.setCatalogFilter("movies", { year: "2010s" });
    s.switchViewer("n-b");
    s.addToHistory(12);
    const text = serialiseState(store.getState());

    const copy = createAppStore();
    restoreSavedState(copy, text, { compactAllowed: true });
    expect(serialiseState(copy.getState())).toBe(text);
  });

  it("writes the members in their fixed order, the playlist only for an imported list", () => {
    const store = createAppStore();
    const keys = Object.keys(JSON.parse(serialiseState(store.getState())));
    expect(keys.slice(0, 4)).toEqual([
      "version",
      "displayDensity",
      "playbackPreference",
      "playbackChosen",
    ]);
    expect(keys.at(-1)).toBe("source");
    store.getState().importPlaylist([], []);
    expect(Object.keys(JSON.parse(serialiseState(store.getState()))).at(-1)).toBe("playlist");
  });
});
