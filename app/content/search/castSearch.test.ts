import { describe, expect, it } from "vitest";
import type { Movie, Series } from "../../provider/types";
import { castMatches, castSearch, castSearchKeys, normalisePerson } from "./castSearch";

const films: Movie[] = [
  { name: "Old (1999)", stream_id: 1, cast: "Jean Dujardin, Bérénice Bejo" },
  { name: "New", stream_id: 2, year: "2021", cast: "Marion Cotillard; JEAN DUJARDIN" },
  { name: "Near", stream_id: 3, year: "2010", cast: "Jean Dujardinn" },
  { name: "Tabs", stream_id: 4, year: "2015", cast: "A\tB / Jean   Dujardin" },
  { name: "Undated", stream_id: 5, cast: "Jean Dujardin" },
];
const series: Series[] = [
  {
    num: 1,
    series_id: 7,
    name: "Show",
    releaseDate: "2018-01-01",
    cast: "Zoé Félix|Jean Dujardin",
  },
  { num: 2, series_id: 8, name: "Other", cast: "Someone" },
];

describe("cast search", () => {
  it("normalises names", () => {
    expect(normalisePerson("  Bérénice  BÉJO-Smith ")).toBe("berenice bejo smith");
    expect(normalisePerson("…")).toBe("");
  });

  it("matches whole cast entries, films then series, newest first", () => {
    const keys = castSearchKeys("jean dujardin", films, series);
    expect(keys.sort()).toEqual(["m1", "m2", "m4", "m5", "s7"]);
    const found = castMatches(keys, films, series);
    expect(found.films.map((movie) => movie.stream_id)).toEqual([2, 4, 1, 5]);
    expect(found.series.map((item) => item.series_id)).toEqual([7]);
  });

  it("finds accented names in non-ASCII casts and in casts of fetched details", () => {
    expect(castSearchKeys("Zoe Felix", films, series)).toEqual(["s7"]);
    expect(castSearchKeys("Someone Else", films, series, [["m9", "Someone Else, X"]])).toEqual([
      "m9",
    ]);
    expect(castSearchKeys("", films, series)).toEqual([]);
  });

  it("uses the worker's answer and falls back here when it cannot answer", async () => {
    const viaWorker = await castSearch("nobody", films, series, [], async (request) => {
      expect(request).toEqual({ from: "actor", name: "nobody", extra: [] });
      return { actor: ["m3"] };
    });
    expect(viaWorker.films.map((movie) => movie.stream_id)).toEqual([3]);
    const fallback = await castSearch("Marion Cotillard", films, series, [], async () => {
      throw new Error("worker gone");
    });
    expect(fallback.films.map((movie) => movie.stream_id)).toEqual([2]);
  });
});
