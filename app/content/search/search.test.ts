import { describe, expect, it } from "vitest";
import { Catalog } from "../../../tools/portal/catalog";
import type { Category, LiveStream, Movie, Series } from "../../provider/types";
import { computeFilmGroups, computeSeriesGroups } from "../grouping";
import { normaliseSearchText, queryCounts } from "./normalise";
import { searchCatalog, searchReplays, sortKey, type SearchResults } from "./search";
import { entryKey, filmSearchIndex, liveSearchIndex, seriesSearchIndex } from "./searchIndex";
import type { SearchVisibility } from "./visibility";

const visibility = (change: Partial<SearchVisibility> = {}): SearchVisibility => ({
  hidden: { live: new Set(), movies: new Set(), series: new Set() },
  kids: false,
  audio: "fr",
  locale: "fr",
  ...change,
});

let nextId = 1;
const film = (name: string, fields: Partial<Movie> = {}): Movie => ({
  name,
  stream_id: nextId++,
  category_id: "1",
  ...fields,
});

const filmCategories: Category[] = [
  { category_id: "1", category_name: "FILMS VF" },
  { category_id: "2", category_name: "FILMS VOSTFR" },
  { category_id: "3", category_name: "XXX | ADULTES" },
];

function filmIndex(list: Movie[]) {
  return filmSearchIndex(list, computeFilmGroups(list, filmCategories), filmCategories);
}
const names = (results: SearchResults, kind: "movies" | "live" | "series" = "movies") =>
  results[kind]!.hits.map((hit) => String(hit.item.name));

describe("normalisation", () => {
  it.each([
    ["L’Œuvre", "l oeuvre"],
    ["  AMÉLIE  Poulain!", "amelie poulain"],
    ["Straße", "strasse"],
    ["Ça", "ca"],
  ])("%s → %s", (text, expected) => {
    expect(normaliseSearchText(text)).toBe(expected);
  });

  it.each([
    ["a", false],
    ["a b", true],
    ["am", true],
    [" - ", false],
  ])("%s counts: %s", (query, expected) => {
    expect(queryCounts(query)).toBe(expected);
  });
});

describe("film search", () => {
  const list = [
    film("Drame américain (2001)", { year: 2001 }),
    film("Amélie", { year: 2001 }),
    film("Le Camélia", { year: 1999 }),
    film("L’Œuvre", { year: 2016 }),
    film("Amélie 4K", { year: 2001, category_id: "2" }),
    film("Amer Amour", { year: 2010, category_id: "3" }),
    film("────────"),
  ];
  const index = filmIndex(list);

  it("finds nothing for one letter, and folds accents and ligatures", () => {
    expect(searchCatalog({ movies: index }, "a", visibility())).toEqual({ query: "" });
    expect(names(searchCatalog({ movies: index }, "amé", visibility()))).toEqual(
      names(searchCatalog({ movies: index }, "AME", visibility())),
    );
    expect(names(searchCatalog({ movies: index }, "l oeuvre", visibility()))).toEqual(["L’Œuvre"]);
  });

  it("ranks exact, then prefix, then word starts, then inner matches", () => {
    const results = searchCatalog({ movies: index }, "ame", visibility());
    expect(names(results)).toEqual([
      "Amélie 4K",
      "Amer Amour",
      "Drame américain (2001)",
      "Le Camélia",
    ]);
    expect(results.movies!.hits.map((hit) => hit.matchClass)).toEqual([1, 1, 2, 3]);
    expect(names(searchCatalog({ movies: index }, "amelie 2001", visibility()))).toEqual([
      "Amélie 4K",
    ]);
  });

  it("shows one entry per work with its allowed versions and the group key as id", () => {
    const [hit] = searchCatalog({ movies: index }, "amelie", visibility()).movies!.hits;
    expect(hit.versions!.map((movie) => movie.name)).toEqual(["Amélie 4K", "Amélie"]);
    expect(hit.id).toBe("n:amelie|2001");
    const hidden = visibility({
      hidden: { live: new Set(), movies: new Set(["2"]), series: new Set() },
    });
    const [alone] = searchCatalog({ movies: index }, "amelie", hidden).movies!.hits;
    expect(alone.versions!.map((movie) => movie.name)).toEqual(["Amélie"]);
    expect(alone.id).toBe(list[1].stream_id);
  });

  it("never shows hidden categories or adult titles to children", () => {
    const hidden = visibility({
      hidden: { live: new Set(), movies: new Set(["3"]), series: new Set() },
    });
    expect(names(searchCatalog({ movies: index }, "amour", hidden))).toEqual([]);
    expect(names(searchCatalog({ movies: index }, "amour", visibility()))).toEqual(["Amer Amour"]);
    const adult = filmIndex([film("Sexy Amour", { year: 2000 }), film("Amour", { year: 2001 })]);
    expect(names(searchCatalog({ movies: adult }, "amour", visibility({ kids: true })))).toEqual([
      "Amour",
    ]);
  });

  it("never matches separator lines", () => {
    expect(searchCatalog({ movies: index }, "──", visibility()).movies!.total).toBe(0);
  });

  it("orders by language preference within a class", () => {
    const ranked = filmIndex([
      film("Titre A", { year: 2000, category_id: "2" }),
      film("Titre B", { year: 2000, category_id: "1" }),
    ]);
    expect(names(searchCatalog({ movies: ranked }, "titre", visibility()))).toEqual([
      "Titre B",
      "Titre A",
    ]);
    expect(
      names(searchCatalog({ movies: ranked }, "titre", visibility({ audio: "orig" }))),
    ).toEqual(["Titre A", "Titre B"]);
  });
});

describe("live and series search", () => {
  const liveCategories: Category[] = [
    { category_id: "1", category_name: "FR| GENERAL" },
    { category_id: "2", category_name: "IT| GENERALE" },
    { category_id: "3", category_name: "SPORT" },
    { category_id: "4", category_name: "XXX" },
  ];
  const channel = (stream_id: number, name: string, category_id: string): LiveStream => ({
    stream_id,
    name,
    category_id,
  });
  const channels = [
    channel(1, "IT: Rai Sport", "2"),
    channel(2, "Sport 1", "3"),
    channel(3, "FR: RMC Sport HD", "1"),
    channel(4, "XXX Hot Sport", "4"),
    channel(5, "=== SPORT ===", "3"),
  ];
  const live = liveSearchIndex(channels, liveCategories);

  it("ranks channels by category language and hides hidden and adult ones", () => {
    const hidden = visibility({
      kids: true,
      hidden: { live: new Set(["3"]), movies: new Set(), series: new Set() },
    });
    expect(names(searchCatalog({ live }, "sport", hidden), "live")).toEqual([
      "FR: RMC Sport HD",
      "IT: Rai Sport",
    ]);
    expect(
      names(
        searchCatalog({ live }, "sport", visibility({ audio: "orig", locale: "it" })),
        "live",
      )[0],
    ).toBe("Sport 1");
  });

  it("shows the series version of the viewer's language", () => {
    const seriesCategories: Category[] = [
      { category_id: "1", category_name: "IT| SERIE" },
      { category_id: "2", category_name: "FR| SERIES" },
    ];
    const list: Series[] = [
      { num: 1, series_id: 1, name: "Gomorra", tmdb: "61068", category_id: "1" },
      { num: 2, series_id: 2, name: "Gomorra VOSTFR", tmdb: "61068", category_id: "2" },
    ];
    const index = seriesSearchIndex(
      list,
      computeSeriesGroups(list, seriesCategories),
      seriesCategories,
    );
    const [hit] = searchCatalog({ series: index }, "gomorra", visibility()).series!.hits;
    expect(hit.item.series_id).toBe(2);
    expect(hit.versions).toHaveLength(2);
    expect(hit.id).toBe(2);
  });
});

describe("generated catalog", () => {
  const catalog = new Catalog(11, { channels: 3000, films: 6000, series: 800 }, "http://x");
  const films = Array.from({ length: 6000 }, (_, i) => catalog.film(i) as unknown as Movie);
  const categories = catalog.movieCategories as Category[];
  const index = filmSearchIndex(films, computeFilmGroups(films, categories), categories);
  const hidden = new Set(categories.filter((_, i) => i % 3 === 0).map((c) => c.category_id));
  const context = visibility({ hidden: { live: new Set(), movies: hidden, series: new Set() } });
  const keys = index.entries.map((_, entry) => entryKey(index, entry));

  it.each([
    ["one word", (key: string) => key.length >= 8, 6],
    ["two words, the second one started", (key: string) => /^\S{2,4} \S{3,}/.test(key), 8],
  ])("gives the same results when narrowing letter by letter as afresh: %s", (_, pick, size) => {
    const word = keys.find(pick)!.slice(0, size);
    let previous: SearchResults | undefined;
    for (let length = 1; length <= word.length; length++) {
      const query = word.slice(0, length);
      const narrowed = searchCatalog({ movies: index }, query, context, previous);
      const fresh = searchCatalog({ movies: index }, query, context);
      expect(narrowed.movies?.hits).toEqual(fresh.movies?.hits);
      expect(narrowed.movies?.total).toBe(fresh.movies?.total);
      previous = narrowed;
    }
    expect(previous!.movies!.total).toBeGreaterThan(0);
  });

  /** The matching rules read plainly: every word in the haystack, classes by string tests. */
  function plainClasses(query: string): number[] {
    const words = query.split(" ");
    const classes: number[] = [];
    index.entries.forEach((_, entry) => {
      const key = keys[entry];
      const haystack = index.text.slice(index.starts[entry], index.starts[entry + 1] - 1);
      if (!words.every((word) => haystack.includes(word))) return;
      const wordStarts = words.every(
        (word) => haystack.startsWith(word) || haystack.includes(" " + word),
      );
      classes.push(
        key === query || haystack === query
          ? 0
          : haystack.startsWith(query)
            ? 1
            : wordStarts
              ? 2
              : 3,
      );
    });
    return classes.sort((a, b) => a - b);
  }

  it.each([
    ["two letters", "le"],
    ["one word", keys.find((key) => key.length >= 6)!.slice(0, 5)],
    ["one letter words", "e l"],
    ["a second word started", keys.find((key) => /^\S{3,} \S{3,}/.test(key))!.slice(0, 6)],
    ["the longest word last", "a " + keys.find((key) => key.length >= 5)!.slice(0, 4)],
    ["a year", "20"],
    ["a repeated word", "le le"],
  ])("finds what the plain rules find, class by class: %s", (_, query) => {
    const open = visibility();
    const results = searchCatalog({ movies: index }, query, open).movies!;
    const expected = plainClasses(query);
    expect(results.total).toBe(expected.length);
    expect(results.hits.map((hit) => hit.matchClass)).toEqual(expected.slice(0, 60));
    // Typed letter by letter, the same.
    let previous: SearchResults | undefined;
    for (let length = 1; length <= query.length; length++)
      previous = searchCatalog({ movies: index }, query.slice(0, length), open, previous);
    expect(previous!.movies!.hits).toEqual(results.hits);
  });

  it("never returns a version from a hidden category, and at most 60 results", () => {
    const results = searchCatalog({ movies: index }, "le", context).movies!;
    expect(results.total).toBeGreaterThan(60);
    expect(results.hits).toHaveLength(60);
    for (const hit of results.hits) {
      for (const movie of hit.versions!) expect(hidden.has(String(movie.category_id))).toBe(false);
    }
  });
});

describe("sort keys and replays", () => {
  it("orders class before rank before key length before entry", () => {
    const keys = [
      sortKey(1, 0, 3, 9),
      sortKey(0, 7, 400, 1),
      sortKey(1, 0, 2, 50),
      sortKey(1, 2, 1, 0),
      sortKey(1, 0, 2, 10),
    ];
    expect([...keys].sort((a, b) => a - b)).toEqual([keys[1], keys[4], keys[2], keys[0], keys[3]]);
  });

  it("keeps replays whose title and channel hold every word", () => {
    const entries = [
      { title: "Le Journal", channel: "TF1" },
      { title: "Météo", channel: "France 2" },
    ];
    const text = (entry: (typeof entries)[number]) => `${entry.title} ${entry.channel}`;
    expect(searchReplays(entries, "journal tf1", text)).toEqual([entries[0]]);
    expect(searchReplays(entries, "meteo", text)).toEqual([entries[1]]);
  });
});
