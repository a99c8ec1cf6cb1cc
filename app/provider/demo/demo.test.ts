import { describe, expect, it } from "vitest";
import { createAppStore } from "../../state/createAppStore";
import { demoCatalog, demoSeriesDetails } from "./index";

const T = 1_750_000_000;

describe("demonstration catalog", () => {
  const demo = demoCatalog(T);

  it("has 13 channels in 6 categories, 24 films in 4, 6 series in 1", () => {
    expect(demo.liveStreams).toHaveLength(13);
    expect(new Set(demo.liveStreams.map((c) => c.category_id))).toEqual(
      new Set(demo.liveCategories.map((c) => c.category_id)),
    );
    expect(demo.liveCategories).toHaveLength(6);
    expect(demo.movies).toHaveLength(24);
    expect(demo.movieCategories).toHaveLength(4);
    expect(demo.series.map((s) => s.series_id)).toEqual([
      900001, 900002, 900003, 900004, 900005, 900006,
    ]);
  });

  it.each([
    [0, "Orbite Zéro", "vod-1", 2020, 90],
    [5, "Vacances à Morges", "vod-2", 2020, 95],
    [15, "La Route des Crêtes", "vod-4", 2020, 105],
    [23, "Le Fil des Jours", "vod-4", 2023, 113],
  ] as [number, string, string, number, number][])(
    "film %i is %s in %s (%i, %i min)",
    (i, name, category, year, duration) => {
      const film = demo.movies[i];
      expect(film).toMatchObject({ num: i + 1, stream_id: 1000 + i, name, year, duration });
      expect(film.category_id).toBe(category);
      expect(film.stream_type).toBe("movie");
    },
  );

  it("shows the news as the current programme for the first half hour", () => {
    for (const channel of demo.liveStreams) {
      const guide = demo.epgData[String(channel.stream_id)];
      expect(guide.channel_id).toBe(String(channel.stream_id));
      for (const at of [T, T + 1799]) {
        const now = guide.events.find((e) => e.start_timestamp <= at && at < e.stop_timestamp);
        expect(now?.title).toBe(`${channel.name} — Journal de 20h`);
      }
      expect(guide.events.map((e) => e.id)).toEqual(
        ["-1", "-2", "-3"].map((s) => channel.name + s),
      );
      expect(guide.events[2].stop_timestamp).toBe(T + 12600);
    }
  });

  it("generates two seasons of six episodes for each series and nothing for others", () => {
    const details = demoSeriesDetails(900003);
    expect(details?.seasons.map((s) => s.number)).toEqual([1, 2]);
    expect(details?.seasons[1].episodes.map((e) => e.id)).toEqual([320, 321, 322, 323, 324, 325]);
    expect(details?.seasons[0].episodes[0]).toMatchObject({
      number: 1,
      season: 1,
      title: "",
      extension: "mp4",
      duration: "00:42:00",
    });
    expect(demoSeriesDetails(900007)).toBeNull();
    expect(demoSeriesDetails(42)).toBeNull();
  });
});

describe("loadDemoData with the demonstration module", () => {
  it("fills the catalog, and drops it when the source changed meanwhile", async () => {
    const store = createAppStore({ loadDemoCatalog: async () => demoCatalog(T) });
    await store.getState().loadDemoData();
    const state = store.getState();
    expect(state.source).toBe("demo");
    expect(state.filteredStreams).toBe(state.liveStreams);
    expect(state.filteredMovies).toHaveLength(24);

    const late = createAppStore({ loadDemoCatalog: async () => demoCatalog(T) });
    const pending = late.getState().loadDemoData();
    late.getState().setActiveProfile(null);
    await pending;
    expect(late.getState().movies).toHaveLength(0);
  });
});
