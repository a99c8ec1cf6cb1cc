import { describe, expect, it } from "vitest";
import { INVALID_SERIES_DETAILS } from "./errors";
import { readSeriesDetails } from "./seriesDetails";

const episode = (id: unknown, extra: Record<string, unknown> = {}) => ({
  id,
  title: `E${id}`,
  ...extra,
});
const ids = (details: ReturnType<typeof readSeriesDetails>) =>
  details.seasons.map((season) => [season.number, season.episodes.map((e) => [e.id, e.number])]);

describe("series details", () => {
  it.each([null, [], {}, { episodes: null }, { episodes: "x" }])("rejects %j", (response) => {
    expect(() => readSeriesDetails(response)).toThrow(INVALID_SERIES_DETAILS);
  });

  it("reads episodes keyed by season, the key standing in for a missing season", () => {
    const details = readSeriesDetails({
      episodes: {
        "2": [episode("21", { episode_num: 2 }), episode(20, { episode_num: "1" })],
        "1": [episode(11), episode(12, { season: 3 })],
        extra: [episode(99)],
      },
    });
    expect(ids(details)).toEqual([
      [
        1,
        [
          [11, 1],
          [99, 2],
        ],
      ],
      [
        2,
        [
          [20, 1],
          [21, 2],
        ],
      ],
      [3, [[12, 1]]],
    ]);
  });

  it("reads episodes listed by season index, with single episodes carrying no hint", () => {
    const details = readSeriesDetails({
      episodes: [[episode(1)], [episode(2), episode(3)], episode(4, { season: 2 }), episode(5)],
    });
    expect(ids(details)).toEqual([
      [0, [[1, 1]]],
      [
        1,
        [
          [2, 1],
          [3, 2],
          [5, 3],
        ],
      ],
      [2, [[4, 1]]],
    ]);
  });

  it("keeps a repeated episode id once, at its first occurrence", () => {
    const details = readSeriesDetails({
      episodes: { "1": [episode(7)], "2": [episode(7), episode(8)] },
    });
    expect(ids(details)).toEqual([
      [1, [[7, 1]]],
      [2, [[8, 1]]],
    ]);
  });

  it("drops episodes without a usable id and orders ties by id", () => {
    const details = readSeriesDetails({
      episodes: {
        "1": [
          episode(-1),
          episode("x"),
          episode(1.5),
          episode(9, { episode_num: 1 }),
          episode(3, { episode_num: 1 }),
        ],
      },
    });
    expect(ids(details)).toEqual([
      [
        1,
        [
          [3, 1],
          [9, 1],
        ],
      ],
    ]);
  });

  it("reads each episode's fields", () => {
    const [season] = readSeriesDetails({
      episodes: {
        "1": [
          {
            id: 1,
            title: "Pilot",
            container_extension: ".mkv",
            added: "1700000000123",
            info: { plot: "P1", duration: "00:42:00", movie_image: "https://i/1.jpg" },
          },
          {
            id: 2,
            title: 5,
            container_extension: "m p4",
            added: 1700000000,
            info: { movie_image: "/x.jpg", duration: 2520 },
          },
          { id: 3, added: 0 },
        ],
      },
    }).seasons;
    expect(season.episodes).toEqual([
      {
        id: 1,
        season: 1,
        number: 1,
        title: "Pilot",
        extension: "mkv",
        plot: "P1",
        duration: "00:42:00",
        image: "https://i/1.jpg",
        added: 1700000000,
      },
      { id: 2, season: 1, number: 2, title: "", extension: "mp4", added: 1700000000 },
      { id: 3, season: 1, number: 3, title: "", extension: "mp4" },
    ]);
  });

  it("names seasons from the seasons list and carries the series metadata", () => {
    const details = readSeriesDetails({
      seasons: [
        { season_number: 1, name: "Saison 1" },
        { season_number: "2", name: "" },
        { season_number: 0, name: "Spéciaux" },
      ],
      info: { plot: " The plot ", youtube_trailer: "dQw4w9WgXcQ" },
      episodes: { "1": [episode(1)], "2": [episode(2)] },
    });
    expect(details.seasons.map((s) => [s.number, s.name])).toEqual([
      [1, "Saison 1"],
      [2, undefined],
    ]);
    expect(details.plot).toBe("The plot");
    expect(details.metadata.trailer).toBe("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
  });

  it("drops episode images and plots that say nothing new", () => {
    const info = (image: string, plot: string) => ({ info: { movie_image: image, plot } });
    const same = readSeriesDetails({
      episodes: {
        "1": [
          episode(1, info("https://i/s.jpg", "Same")),
          episode(2, info("https://i/s.jpg", "Same")),
        ],
      },
    });
    expect(same.seasons[0].episodes.map((e) => [e.image, e.plot])).toEqual([
      [undefined, undefined],
      [undefined, undefined],
    ]);

    const single = readSeriesDetails({
      episodes: { "1": [episode(1, info("https://i/s.jpg", "Only"))] },
    });
    expect(single.seasons[0].episodes[0]).toMatchObject({ image: "https://i/s.jpg", plot: "Only" });

    const series = readSeriesDetails({
      info: {
        cover: "https://i/cover.jpg",
        backdrop_path: ["https://i/b.jpg"],
        plot: "Series plot",
      },
      episodes: {
        "1": [
          episode(1, info("https://i/cover.jpg", "Series plot")),
          episode(2, info("https://i/b.jpg", "Own plot")),
          episode(3, info("https://i/3.jpg", "Third")),
        ],
      },
    });
    expect(series.seasons[0].episodes.map((e) => [e.image, e.plot])).toEqual([
      [undefined, undefined],
      [undefined, "Own plot"],
      ["https://i/3.jpg", "Third"],
    ]);
  });
});
