import { describe, expect, it } from "vitest";
import { Catalog } from "../../../tools/portal/catalog";
import { computeFilmGroups } from "../../content/grouping";
import { filmTagsLookup, filterCatalog, sortCatalog } from "../../content/sorting";
import type { CatalogFilter, CatalogSort } from "../../state/records";
import type { Category, Movie, Series } from "../types";
import { packFilmGroups, packSeriesGroups } from "./packing";
import type { Version } from "./grouping";
import { unpackParcel } from "./unpack";
import { Pacer } from "./yieldNow";

const NOW = Date.UTC(2025, 5, 1);
const noPause = async () => {};
const catalog = new Catalog(11, { channels: 0, films: 4000, series: 600 }, "http://x");
const films = Array.from({ length: 4000 }, (_, i) => catalog.film(i)) as unknown as Movie[];
const series = Array.from({ length: 600 }, (_, i) => catalog.series(i)) as unknown as Series[];

/** The worker's parcel of a list, unpacked as on the interface thread (fresh item objects). */
async function arrived(kind: "movies" | "series", list: Movie[] | Series[]) {
  const categories = (
    kind === "movies" ? catalog.movieCategories : catalog.seriesCategories
  ) as Category[];
  const groups =
    kind === "movies"
      ? packFilmGroups(structuredClone(list) as Movie[], categories)
      : packSeriesGroups(structuredClone(list) as Series[], categories);
  const slices = [JSON.stringify(list)];
  const unpacked = await unpackParcel({ kind, categories, groups, slices }, noPause);
  return unpacked.items as (Movie | Series)[];
}

const filmCategories = catalog.movieCategories as Category[];

let arrivedFilms: ReturnType<typeof unpackFilms> | undefined;
const arrivedWithGroups = () => (arrivedFilms ??= unpackFilms());

async function unpackFilms() {
  const groups = packFilmGroups(structuredClone(films), filmCategories);
  const slices = [JSON.stringify(films)];
  const unpacked = await unpackParcel(
    { kind: "movies", categories: filmCategories, groups, slices },
    noPause,
  );
  if (unpacked.kind !== "movies" || !unpacked.groups) throw new Error("expected film groups");
  return { items: unpacked.items, groups: unpacked.groups };
}

const idOf = (item: Movie | Series) => ("series_id" in item ? item.series_id : item.stream_id);
const OPTIONS: CatalogSort[] = ["added", "release", "rating", "name"];

describe("sort keys handed over by the worker", () => {
  it.each(OPTIONS.flatMap((option) => [["movies", option] as const, ["series", option] as const]))(
    "%s by %s: the list and a part of it sort as items read on the spot",
    async (kind, option) => {
      const list = kind === "movies" ? films : series;
      const seeded = await arrived(kind, list);
      const cold = structuredClone(list) as (Movie | Series)[];
      expect(sortCatalog(seeded, option, NOW).map(idOf)).toEqual(
        sortCatalog(cold, option, NOW).map(idOf),
      );
      const part = (items: (Movie | Series)[]) => items.filter((_, index) => index % 4 !== 2);
      expect(sortCatalog(part(seeded), option, NOW).map(idOf)).toEqual(
        sortCatalog(part(cold), option, NOW).map(idOf),
      );
    },
  );

  it.each<[CatalogFilter]>([
    [{ year: "2010s" }],
    [{ year: "older" }],
    [{ year: 2020 }],
    [{ rating: 6 }],
    [{ uhd: true }],
    [{ version: "vostfr", year: "2000s" }],
  ])("filter %j keeps the same films, in the list and in a reordered one", async (filter) => {
    const { items, groups } = await arrivedWithGroups();
    const cold = structuredClone(films);
    const coldTags = filmTagsLookup(computeFilmGroups(cold, filmCategories));
    const expected = filterCatalog(cold, filter, coldTags, NOW).map(idOf);
    const tags = filmTagsLookup(groups);
    expect(filterCatalog(items, filter, tags, NOW).map(idOf)).toEqual(expected);
    // Positions no longer those of the grouping: versions are found by item.
    const reversed = items.slice().reverse();
    expect(filterCatalog(reversed, filter, tags, NOW).map(idOf)).toEqual(expected.reverse());
  });
});

describe("unpacking in steps", () => {
  it("yields whenever a step used its time, well before 3000 items, with the same result", async () => {
    let pauses = 0;
    const countedPause = async () => {
      pauses++;
    };
    // Every look at the clock finds a millisecond gone: a step lasts 8 looks, 512 items.
    let clock = 0;
    const slowClock = new Pacer(countedPause, 8, () => clock++);
    const groups = packFilmGroups(structuredClone(films), filmCategories);
    const parcel = { kind: "movies" as const, categories: filmCategories, groups };
    const stepped = await unpackParcel(
      { ...parcel, slices: [JSON.stringify(films)] },
      countedPause,
      slowClock,
    );
    // 4000 items and their groups at 512 per step, far more often than every 3000.
    expect(pauses).toBeGreaterThan(8);
    const { items, groups: expected } = await arrivedWithGroups();
    if (stepped.kind !== "movies" || !stepped.groups) throw new Error("expected film groups");
    const shape = (list: Version<Movie>[]) =>
      list.map((version) => [version.index, version.group.key, version.score, version.title]);
    expect(stepped.items).toEqual(items);
    expect(shape(stepped.groups.inOrder!)).toEqual(shape(expected.inOrder!));
  });
});
