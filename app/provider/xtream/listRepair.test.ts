import { describe, expect, it } from "vitest";
import {
  normaliseSeriesCategories,
  normaliseSeriesList,
  repairCategories,
  repairStreams,
} from "./listRepair";

describe("live and film list repair", () => {
  it.each([
    [{ name: "TF1 HD" }, { name: "TF1 HD" }],
    [{ name: 1917 }, { name: "1917" }],
    [{ name: null }, { name: "" }],
    [{}, { name: "" }],
    [
      { name: "a", category_id: "5" },
      { name: "a", category_id: "5" },
    ],
    [
      { name: "a", category_id: 5 },
      { name: "a", category_id: "5" },
    ],
    [
      { name: "a", category_id: null, category_ids: [7, 8] },
      { name: "a", category_id: "7", category_ids: [7, 8] },
    ],
    [
      { name: "a", category_ids: ["x"] },
      { name: "a", category_id: "x", category_ids: ["x"] },
    ],
    [
      { name: "a", category_id: null, category_ids: [] },
      { name: "a", category_ids: [] },
    ],
    [
      { name: "a", tmdb: 603, tmdb_id: 604 },
      { name: "a", tmdb: "603", tmdb_id: "604" },
    ],
    [
      { name: "a", stream_id: 3, rating: 7.5, custom: { k: 1 } },
      { name: "a", stream_id: 3, rating: 7.5, custom: { k: 1 } },
    ],
  ])("%j → %j", (input, expected) => {
    expect(repairStreams([input])).toEqual([expected]);
  });

  it("repairs in place and leaves out elements that are not objects", () => {
    const item = { name: 5, stream_id: 1 };
    const repaired = repairStreams([item, null, 3, "x", [1]]);
    expect(repaired).toEqual([{ name: "5", stream_id: 1 }]);
    expect(repaired[0]).toBe(item);
  });
});

describe("category repair", () => {
  it("gives text ids and names and keeps duplicates", () => {
    expect(
      repairCategories([
        { category_id: 1, category_name: "FR | Films" },
        { category_id: "1", category_name: 2024 },
        { category_name: null },
        { category_id: true, category_name: { x: 1 } },
        "junk",
      ]),
    ).toEqual([
      { category_id: "1", category_name: "FR | Films" },
      { category_id: "1", category_name: "2024" },
      { category_id: "", category_name: "" },
      { category_id: "true", category_name: "" },
    ]);
  });

  it("keeps only numbered, named series categories, each id once", () => {
    expect(
      normaliseSeriesCategories([
        { category_id: "12", category_name: "  Séries FR ", parent_id: "3" },
        { category_id: 13, category_name: "Kids" },
        { category_id: "12", category_name: "Again" },
        { category_id: "x1", category_name: "Bad id" },
        { category_id: -1, category_name: "Negative" },
        { category_id: 14, category_name: "   " },
        { category_id: 15, category_name: "Parent junk", parent_id: "a" },
      ]),
    ).toEqual([
      { category_id: "12", category_name: "Séries FR", parent_id: 3 },
      { category_id: "13", category_name: "Kids", parent_id: 0 },
      { category_id: "15", category_name: "Parent junk", parent_id: 0 },
    ]);
  });
});

describe("series list", () => {
  it("numbers by provider position and drops unusable or repeated series", () => {
    const list = normaliseSeriesList([
      { series_id: "10", name: " Dark " },
      { series_id: 10, name: "Dark again" },
      { series_id: "abc", name: "No id" },
      { series_id: 11, name: "   " },
      null,
      { series_id: 12, name: 1899 },
    ]);
    expect(list).toEqual([
      { num: 1, series_id: 10, name: "Dark" },
      { num: 6, series_id: 12, name: "1899" },
    ]);
  });

  it("keeps the known fields in their text forms", () => {
    const [series] = normaliseSeriesList([
      {
        series_id: 1,
        name: "S",
        cover: "http://img/c.jpg",
        plot: 5,
        cast: "A, B",
        director: null,
        genre: "Drame",
        release_date: "2019-02-01",
        tmdb_id: 1234,
        year: 2019,
        last_modified: 1700000000,
        rating: 8.1,
        category_ids: [4],
        backdrop_path: ["http://img/b.jpg"],
      },
    ]);
    expect(series).toEqual({
      num: 1,
      series_id: 1,
      name: "S",
      cover: "http://img/c.jpg",
      cast: "A, B",
      genre: "Drame",
      releaseDate: "2019-02-01",
      tmdb: "1234",
      year: "2019",
      last_modified: "1700000000",
      rating: "8.1",
      category_id: "4",
    });
  });

  it.each([
    [{ releaseDate: "2020", release_date: "2019" }, { releaseDate: "2020" }],
    [{ tmdb: "", tmdb_id: "55" }, {}],
    [{ year: "" }, {}],
    [{ last_modified: "1700000000" }, { last_modified: "1700000000" }],
    [{ rating: "" }, { rating: "" }],
    [{ category_id: 0, category_ids: [9] }, { category_id: "0" }],
  ])("%j → %j", (fields, expected) => {
    expect(normaliseSeriesList([{ series_id: 1, name: "S", ...fields }])).toEqual([
      { num: 1, series_id: 1, name: "S", ...expected },
    ]);
  });
});
