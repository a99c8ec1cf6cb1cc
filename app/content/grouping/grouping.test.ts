import { describe, expect, it } from "vitest";
import { Catalog } from "../../../tools/portal/catalog";
import type { Category, Movie, Series } from "../../provider/types";
import { collapseFilms, collapseList, filmVersionOf } from "./collapse";
import { computeFilmGroups, computeSeriesGroups } from "./buildGroups";
import { filmGroups, seedFilmGroups } from "./groupMemo";
import { filmTmdbId, seriesTmdbId } from "./tmdbId";

const categories: Category[] = [
  { category_id: "1", category_name: "FILMS VF" },
  { category_id: "2", category_name: "4K MULTI" },
  { category_id: "3", category_name: "FILMS VOSTFR" },
];

let nextId = 1;
function film(name: string, fields: Partial<Movie> = {}): Movie {
  return { name, stream_id: nextId++, category_id: "1", ...fields };
}

describe("TMDB ids", () => {
  it.each([
    [{ tmdb: "550" }, "550"],
    [{ tmdb: " 0042 " }, "42"],
    [{ tmdb: 603 }, "603"],
    [{ tmdb: "0", tmdb_id: "12" }, "12"],
    [{ tmdb: "", tmdb_id: "https://www.themoviedb.org/movie/27205-inception" }, "27205"],
    [{ tmdb: "https://www.themoviedb.org/tv/1399" }, undefined],
    [{ tmdb: "1234567890" }, undefined],
    [{ tmdb: "abc" }, undefined],
    [{}, undefined],
  ])("film %j → %s", (fields, expected) => {
    expect(filmTmdbId(fields)).toBe(expected);
  });

  it.each([
    [{ tmdb: "1399" }, "1399"],
    [{ tmdb: "https://www.themoviedb.org/tv/1399-game-of-thrones?language=fr" }, "1399"],
    [{ tmdb: "https://www.themoviedb.org/movie/1399" }, undefined],
  ])("series %j → %s", (fields, expected) => {
    expect(seriesTmdbId(fields)).toBe(expected);
  });
});

describe("film groups", () => {
  it("groups the same work across languages and qualities, best score first", () => {
    const vf = film("Le Titre (2019)", { year: "2019", category_id: "1" });
    const uhd = film("Le Titre 2019 4K MULTI", { year: "2019", category_id: "2" });
    const other = film("Le Titre (2020)", { year: "2020" });
    const groups = computeFilmGroups([vf, uhd, other], categories);
    const group = groups.byItem.get(vf)!.group;
    expect(group.key).toBe("n:le titre|2019");
    expect(group.versions.map((version) => version.item)).toEqual([uhd, vf]);
    expect(groups.byItem.get(uhd)!.tags).toEqual({ quality: 4, language: "multi" });
    expect(groups.byItem.get(vf)!.tags).toEqual({ quality: 0, language: "fr" });
    expect(groups.byItem.get(other)!.group).not.toBe(group);
    expect(groups.byItem.get(vf)).toMatchObject({ title: "le titre", year: 2019, index: 0 });
  });

  it("keeps names with two TMDB ids apart and the copy without id in the name group", () => {
    const one = film("Le Titre", { year: 2019, tmdb: "1" });
    const two = film("Le Titre", { year: 2019, tmdb: "2" });
    const plain = film("Le Titre VOSTFR", { year: 2019 });
    const groups = computeFilmGroups([one, two, plain], categories);
    expect(groups.byItem.get(one)!.group.key).toBe("t:1");
    expect(groups.byItem.get(two)!.group.key).toBe("t:2");
    expect(groups.byItem.get(plain)!.group.key).toBe("n:le titre|2019");
  });

  it("links versions whose names differ through the TMDB id, and pulls in id-less copies", () => {
    const original = film("The Title", { year: 2010, tmdb: "77" });
    const dubbed = film("Le Titre", { year: 2010, tmdb_id: "https://www.themoviedb.org/movie/77" });
    const copy = film("The Title 1080p", { year: 2010, category_id: "3" });
    const groups = computeFilmGroups([original, dubbed, copy], categories);
    const group = groups.byItem.get(original)!.group;
    expect(group.key).toBe("t:77");
    expect(group.versions.map((version) => version.item)).toEqual([copy, original, dubbed]);
    expect(groups.byItem.get(copy)!.group).toBe(group);
  });

  it("leaves items without key alone and maps ids to their first occurrence", () => {
    const bare = film("Sans année");
    const again = film("Sans année");
    const duplicate = { ...film("Autre", { year: 2001 }), stream_id: bare.stream_id };
    const groups = computeFilmGroups([bare, again, duplicate], categories);
    expect(groups.byItem.get(bare)!.group.key).toBeNull();
    expect(groups.byItem.get(bare)!.group).not.toBe(groups.byItem.get(again)!.group);
    expect(groups.byId.get(bare.stream_id)).toBe(groups.byItem.get(bare)!.group);
  });

  it("is memoised per list while the categories list is the same, and accepts seeds", () => {
    const list = [film("A Film", { year: 2000 })];
    const first = filmGroups(list, categories);
    expect(filmGroups(list, categories)).toBe(first);
    expect(filmGroups(list, [...categories])).not.toBe(first);
    const seeded = computeFilmGroups(list, categories);
    seedFilmGroups(list, categories, seeded);
    expect(filmGroups(list, categories)).toBe(seeded);
  });

  it("survives a structured clone with its list (the worker's hand-over)", () => {
    const list = [film("A B", { year: 2000 }), film("A B 4K", { year: 2000 })];
    const copy = structuredClone({ list, groups: computeFilmGroups(list, categories) });
    const version = copy.groups.byItem.get(copy.list[1])!;
    expect(version.group.versions[0].item).toBe(copy.list[1]);
  });
});

describe("series groups", () => {
  it("uses the series year and the tv address, and keeps no title on versions", () => {
    const base: Series = { num: 1, series_id: 1, name: "Show", releaseDate: "2015-02-01" };
    const list: Series[] = [
      base,
      { num: 2, series_id: 2, name: "Show VOSTFR", year: "2015" },
      { num: 3, series_id: 3, name: "Serie", tmdb: "https://www.themoviedb.org/tv/9" },
      { num: 4, series_id: 4, name: "Show", tmdb: "9", releaseDate: "2015" },
    ];
    const groups = computeSeriesGroups(list, []);
    const group = groups.byId.get(1)!.group;
    expect(group.key).toBe("t:9");
    expect(group.versions.map((version) => version.item.series_id).sort()).toEqual([1, 2, 3, 4]);
    expect(groups.byId.get(1)!.title).toBeUndefined();
  });
});

describe("collapsing", () => {
  it("shows one item per group at the first place, replaced by a higher score", () => {
    const vf = film("Le Titre (2019)", { year: 2019 });
    const alone = film("Autre", { year: 2000 });
    const uhd = film("Le Titre 4K", { year: 2019, category_id: "2" });
    const groups = computeFilmGroups([vf, alone, uhd], categories);
    const collapsed = collapseFilms([vf, alone, uhd], groups);
    expect(collapsed.items).toEqual([uhd, alone]);
    expect(collapsed.members.get(uhd)).toEqual([vf, uhd]);
    expect(collapsed.members.size).toBe(1);
    const firstOnly = collapseList([vf, alone, uhd], filmVersionOf(groups), false);
    expect(firstOnly.items).toEqual([vf, alone]);
    // A list holding one member of a group shows it without members.
    expect(collapseFilms([uhd], groups)).toEqual({ items: [uhd], members: new Map() });
  });
});

describe("generated catalogs", () => {
  const catalog = new Catalog(7, { channels: 0, films: 4000, series: 600 }, "http://x");
  const films = Array.from({ length: 4000 }, (_, index) => catalog.film(index) as unknown as Movie);
  const filmCategories = catalog.movieCategories as Category[];
  const groups = computeFilmGroups(films, filmCategories);

  it("puts every version of one work (same TMDB id) into one group", () => {
    const byTmdb = new Map<string, Set<object>>();
    for (const movie of films) {
      const id = filmTmdbId(movie);
      if (!id) continue;
      const seen = byTmdb.get(id) ?? new Set();
      seen.add(groups.byItem.get(movie)!.group);
      byTmdb.set(id, seen);
    }
    expect(byTmdb.size).toBeGreaterThan(1000);
    for (const set of byTmdb.values()) expect(set.size).toBe(1);
    const multi = [...new Set([...groups.byItem.values()].map((version) => version.group))].filter(
      (group) => group.versions.length > 2,
    );
    const languages = new Set(multi.flatMap((group) => group.versions.map((v) => v.tags.language)));
    expect(languages.size).toBeGreaterThan(3);
  });

  it("orders every group by score, then list position, small groups and large ones alike", () => {
    const qualities = ["", " 720p", " 1080p", " 4K", " 4K HDR", " SD"];
    const many = Array.from({ length: 40 }, (_, index) =>
      film(`Saga${qualities[(index * 7) % qualities.length]}`, { year: 2001, tmdb: "4242" }),
    );
    const manyGroups = computeFilmGroups(many, categories);
    const allGroups = [groups, manyGroups].flatMap((result) => [
      ...new Set([...result.byItem.values()].map((version) => version.group)),
    ]);
    expect(manyGroups.byItem.get(many[0])!.group.versions).toHaveLength(40);
    for (const group of allGroups) {
      const expected = [...group.versions].sort((a, b) => b.score - a.score || a.index - b.index);
      expect(group.versions).toEqual(expected);
    }
  });

  it("never groups films of different years", () => {
    for (const group of new Set([...groups.byItem.values()].map((version) => version.group))) {
      const years = new Set(group.versions.map((member) => member.year));
      expect(years.size).toBe(1);
    }
  });
});
