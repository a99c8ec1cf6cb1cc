import { describe, expect, it } from "vitest";
import { normaliseTrailer, readItemMetadata } from "./metadata";

describe("item metadata", () => {
  it("takes each key from info, then movie_data, then the top level, trying keys in order", () => {
    const metadata = readItemMetadata({
      info: {
        plot: "  ",
        description: null,
        cast: null,
        releasedate: "",
        release_date: "2021-05-04",
        rating: 0,
        duration: "01:50:00",
        tmdb_id: "603",
        genre: true,
      },
      movie_data: { description: "From movie data", actors: "B" },
      cast: "A, top",
      overview: "Top overview",
      director: " D ",
    });
    expect(metadata).toEqual({
      plot: "From movie data",
      cast: "A, top",
      director: "D",
      releaseDate: "2021-05-04",
      duration: "01:50:00",
      rating: "0",
      tmdb: "603",
    });
    expect(Object.keys(metadata)).toEqual([
      "plot",
      "cast",
      "director",
      "releaseDate",
      "duration",
      "rating",
      "tmdb",
    ]);
  });

  it.each([
    [{ info: { tmdb_id: 603 } }, "603"],
    [{ info: { tmdb_id: "tt0133093" } }, undefined],
    [{ info: { tmdb_id: "" }, tmdb: "42" }, "42"],
    [{ info: { rating: "", rating_5based: 3.5 } }, undefined],
  ])("tmdb of %j is %s", (response, tmdb) => {
    expect(readItemMetadata(response).tmdb).toBe(tmdb);
  });

  it("falls back on rating_5based and year", () => {
    expect(readItemMetadata({ info: { rating: " ", rating_5based: 3.5, year: 1999 } })).toEqual({
      rating: "3.5",
      releaseDate: "1999",
    });
  });

  it.each([
    [
      "first of a list",
      { info: { backdrop_path: ["https://i/b1.jpg", "https://i/b2.jpg"] } },
      "https://i/b1.jpg",
    ],
    ["top level when info has none", { backdrop_path: "http://i/top.jpg" }, "http://i/top.jpg"],
    ["info.backdrop last", { info: { backdrop: "https://i/c.jpg" } }, "https://i/c.jpg"],
    [
      "no fallback past a bad value",
      { info: { backdrop_path: "/rel.jpg", backdrop: "https://i/c.jpg" } },
      undefined,
    ],
    ["an empty list", { info: { backdrop_path: [] }, backdrop_path: "http://i/x.jpg" }, undefined],
    ["not http", { info: { backdrop_path: "ftp://i/x.jpg" } }, undefined],
  ])("backdrop: %s", (_label, response, backdrop) => {
    expect(readItemMetadata(response).backdrop).toBe(backdrop);
  });

  it("reads the poster from cover_big, stream_icon, then cover", () => {
    expect(
      readItemMetadata({
        movie_data: { stream_icon: "http://i/p.png" },
        info: { cover: "http://i/c.png" },
      }).poster,
    ).toBe("http://i/p.png");
    expect(readItemMetadata({ info: { cover_big: null, cover: "https://i/c.png" } }).poster).toBe(
      "https://i/c.png",
    );
  });

  it("treats missing and non-object blocks as empty", () => {
    expect(readItemMetadata(null)).toEqual({});
    expect(readItemMetadata({ info: [], movie_data: "x" })).toEqual({});
  });

  it("takes the trailer from info, the top level, then info.trailer", () => {
    expect(readItemMetadata({ info: { trailer: "dQw4w9WgXcQ" } }).trailer).toBe(
      "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
    );
    expect(
      readItemMetadata({ youtube_trailer: "abcdefghijk", info: { trailer: "dQw4w9WgXcQ" } })
        .trailer,
    ).toBe("https://www.youtube.com/watch?v=abcdefghijk");
  });
});

describe("trailer normalisation", () => {
  const watch = "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
  it.each([
    ["dQw4w9WgXcQ", watch],
    [" dQw4w9WgXcQ ", watch],
    ["https://youtu.be/dQw4w9WgXcQ", watch],
    ["https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42", watch],
    ["https://youtube.com/embed/dQw4w9WgXcQ", watch],
    ["https://www.youtube.com/shorts/dQw4w9WgXcQ", watch],
    ["https://www.youtube.com/embed/dQw4w9WgXcQ/extra", undefined],
    ["http://youtu.be/dQw4w9WgXcQ", undefined],
    ["https://m.youtube.com/watch?v=dQw4w9WgXcQ", undefined],
    ["https://youtube.com.evil.example/watch?v=dQw4w9WgXcQ", undefined],
    ["https://www.youtube.com/watch?v=short", undefined],
    ["dQw4w9WgXc", undefined],
    ["dQw4w9WgXc!", undefined],
    ["", undefined],
    [42, undefined],
  ])("%j → %s", (input, expected) => {
    expect(normaliseTrailer(input)).toBe(expected);
  });
});
