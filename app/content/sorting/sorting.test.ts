import { describe, expect, it } from "vitest";
import { Catalog } from "../../../tools/portal/catalog";
import type { Movie, Series } from "../../provider/types";
import type { CatalogFilter, CatalogSort } from "../../state/records";
import { filterCatalog } from "./filterList";
import { addedTime, itemName, itemRating } from "./itemFields";
import { computeListSortKeys, seedListSortKeys } from "./listSortKeys";
import { seedItemSortNameKey, sortNameKey } from "./nameKey";
import { releaseYear, seedReleaseCandidate } from "./releaseYear";
import { sortCatalog } from "./sortList";
import { noGroupTags } from "./tagsLookup";

const NOW = Date.UTC(2025, 5, 1);
const ADDED_2024 = String(Date.UTC(2024, 0, 1) / 1000);

let nextId = 1;
const movie = (name: string, fields: Partial<Movie> = {}): Movie => ({
  name,
  stream_id: nextId++,
  ...fields,
});

describe("release year", () => {
  it.each<[string, Partial<Movie>, number | undefined]>([
    ["Film", { year: "2019" }, 2019],
    ["Film", { release_date: "2018-05-04" }, 2018],
    ["Film", { releasedate: "n/a", year: "" }, undefined],
    ["Film (2015) 1080p", {}, 2015],
    ["Film - 2014", {}, 2014],
    ["Film | 2013 |", {}, 2013],
    ["Film (2012 MULTI)", {}, 2012],
    ["Film 2012 MULTI", {}, undefined],
    ["Film2012", {}, undefined],
    ["Film (2027)", {}, undefined],
    ["Film", { year: 2026 }, 2026],
    ["Film", { year: 2025, added: ADDED_2024 }, 2025],
    ["Film", { year: 2026, added: ADDED_2024 }, undefined],
    ["1917", { year: "1917" }, undefined],
    ["1917 (2019)", { year: "2019" }, 2019],
  ])("%s %j → %s", (name, fields, expected) => {
    expect(releaseYear(movie(name, fields), NOW)).toBe(expected);
  });

  it("reads series dates", () => {
    const series: Series = { num: 1, series_id: 1, name: "Show", releaseDate: "2011-01-01" };
    expect(releaseYear(series, NOW)).toBe(2011);
  });
});

describe("name key", () => {
  it.each([
    ["FR: Le Château (2019) MULTI 1080p", "le chateau"],
    ["|NF| Tom & Jerry 4K", "tom and jerry"],
    ["L'Été - Part II [2001]", "l ete part ii"],
    ["Spider-Man: No Way Home VOSTFR", "spider man no way home"],
  ])("%s → %s", (name, expected) => {
    expect(sortNameKey(name, "movie")).toBe(expected);
  });
});

describe("sort", () => {
  const a = movie("Zorro", { added: "1700000000", rating: "7.5", year: "1998" });
  const b = movie("Amélie", { added: "1600000000", rating_5based: 4.5, year: "2001" });
  const c = movie("Brazil", { added: String(1_650_000_000_000), rating: "", year: "1985" });
  const d = movie("...", { added: "0", rating: "0" });
  const e = movie("Casino", { added: "1650000000" });
  const list = [a, b, c, d, e];

  it.each<[CatalogSort, Movie[]]>([
    ["provider", list],
    ["added", [a, c, e, b, d]],
    ["release", [b, a, c, e, d]],
    ["rating", [b, a, c, d, e]],
    ["name", [b, c, e, a, d]],
  ])("%s", (option, expected) => {
    expect(sortCatalog(list, option, NOW)).toEqual(expected);
  });

  it("keeps list order for ties and items without key, and memoises per list and option", () => {
    const unrated = [movie("x"), movie("y", { rating: 5 }), movie("z"), movie("w", { rating: 5 })];
    expect(sortCatalog(unrated, "rating").map((m) => m.name)).toEqual(["y", "w", "x", "z"]);
    expect(sortCatalog(unrated, "rating")).toBe(sortCatalog(unrated, "rating"));
    expect(sortCatalog(unrated, "name")).not.toBe(sortCatalog(unrated, "rating"));
    const fine = [
      movie("p", { rating: 7.123 }),
      movie("q", { rating: 7.1234 }),
      movie("r", { rating: 7.123 }),
    ];
    expect(sortCatalog(fine, "rating").map((m) => m.name)).toEqual(["q", "p", "r"]);
    const sameYear = [
      movie("s", { year: "2020", added: "1700000100" }),
      movie("t", { added: "1700000999" }),
      movie("u", { year: "2020", added: "1700000300" }),
      movie("v", { year: "2021" }),
    ];
    expect(sortCatalog(sameYear, "release", NOW).map((m) => m.name)).toEqual(["v", "u", "s", "t"]);
    const one = [a];
    expect(sortCatalog(one, "name")).toBe(one);
  });
});

describe("sort of a generated catalog", () => {
  const catalog = new Catalog(5, { channels: 0, films: 3000, series: 0 }, "http://x");
  const generated = Array.from({ length: 3000 }, (_, i) => catalog.film(i) as unknown as Movie);
  // Odd providers: added in milliseconds that are no whole second, or far in the future;
  // ratings finer than hundredths.
  const odd = generated.map((film, i) =>
    i % 97 === 0
      ? { ...film, added: String(1_650_000_000_123 + i), rating: 7.12345 }
      : i % 89 === 0
        ? { ...film, added: "5000000000" }
        : film,
  );

  /** The rule as written: the key of each item, largest first (name: text order), ties in list order. */
  function reference(list: Movie[], option: CatalogSort, now = NOW): Movie[] {
    const keyOf = (movie: Movie): number | string | undefined => {
      const added = Math.min(addedTime(movie), 9_999_999_999);
      if (option === "added") return added || undefined;
      if (option === "rating") return itemRating(movie) || undefined;
      if (option === "name") return sortNameKey(itemName(movie), "movie") || undefined;
      const year = releaseYear(movie, now);
      return year ? year * 10_000_000_000 + added : added || undefined;
    };
    const keyed = list.map((movie, index) => ({ movie, index, key: keyOf(movie) }));
    const ordered = keyed
      .filter((entry) => entry.key !== undefined)
      .sort((a, b) => {
        if (option === "name")
          return a.key! < b.key! ? -1 : a.key! > b.key! ? 1 : a.index - b.index;
        return (b.key as number) - (a.key as number) || a.index - b.index;
      });
    return [...ordered, ...keyed.filter((entry) => entry.key === undefined)].map((e) => e.movie);
  }

  it.each<[string, Movie[], CatalogSort]>(
    (["added", "release", "rating", "name"] as CatalogSort[]).flatMap((option) => [
      ["portal", generated, option] as [string, Movie[], CatalogSort],
      ["odd fields", odd, option] as [string, Movie[], CatalogSort],
    ]),
  )("%s, %s: the order of the rule", (_, list, option) => {
    expect(sortCatalog(list, option, NOW)).toEqual(reference(list, option));
  });

  // Keys read by the catalog worker, handed over with fresh copies of the items as on loading:
  // the whole list sorts by the seeded arrays, a part of it by the seeded per-item keys.
  const ids = (list: readonly Movie[]) => list.map((movie) => movie.stream_id);
  const EARLIER = Date.UTC(2019, 5, 1);
  it.each<[string, CatalogSort, Movie[], number]>(
    (["added", "release", "rating", "name"] as CatalogSort[]).flatMap((option) => [
      ["portal", option, generated, NOW] as [string, CatalogSort, Movie[], number],
      ["odd fields", option, odd, option === "release" ? EARLIER : NOW] as [
        string,
        CatalogSort,
        Movie[],
        number,
      ],
    ]),
  )("%s, %s: seeded keys give the order of the rule", (_, option, list, now) => {
    const keys = computeListSortKeys(structuredClone(list));
    const arrived = structuredClone(list);
    seedListSortKeys(arrived, keys);
    arrived.forEach((movie, index) => {
      seedItemSortNameKey(movie, keys.names[keys.nameRank[index]]);
      seedReleaseCandidate(movie, keys.release[index]);
    });
    expect(ids(sortCatalog(arrived, option, now))).toEqual(ids(reference(list, option, now)));
    const part = arrived.filter((_, index) => index % 3 !== 1);
    const expected = reference(
      list.filter((_, index) => index % 3 !== 1),
      option,
      now,
    );
    expect(ids(sortCatalog(part, option, now))).toEqual(ids(expected));
  });
});

describe("filter", () => {
  const old = movie("Old", { year: "1985", rating: "8.5" });
  const undated = movie("Undated", { rating: "9" });
  const recent = movie("Recent 4K MULTI", { year: "2024", rating_5based: "3.5" });
  const vostfr = movie("Other VOSTFR", { year: "2016", rating: "6.2" });
  const broken = movie("Broken", { year: "2012", rating: "42" });
  const list = [old, undated, recent, vostfr, broken];

  it.each<[CatalogFilter, Movie[]]>([
    [{}, list],
    [{ year: "older" }, [old]],
    [{ year: "2010s" }, [vostfr, broken]],
    [{ year: 2024 }, [recent]],
    [{ rating: 7 }, [old, undated, recent]],
    [{ rating: 8 }, [old, undated]],
    [{ uhd: true }, [recent]],
    [{ version: "vostfr" }, [vostfr]],
    [{ version: "multi", year: "2020s" }, [recent]],
  ])("%j", (filter, expected) => {
    expect(filterCatalog(list, filter, noGroupTags, NOW)).toEqual(expected);
  });

  it("prefers the tags of the groups and memoises per filter and lookup", () => {
    const lookup = (item: Movie) => (item === old ? { quality: 4 as const } : undefined);
    expect(filterCatalog(list, { uhd: true }, lookup, NOW)).toEqual([old, recent]);
    const first = filterCatalog(list, { rating: 6 }, lookup, NOW);
    expect(filterCatalog(list, { rating: 6 }, lookup, NOW)).toBe(first);
    expect(filterCatalog(list, { rating: 6 }, noGroupTags, NOW)).not.toBe(first);
  });
});
