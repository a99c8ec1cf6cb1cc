// Grouping, sort and filter costs over the test portal's generated catalog (300,000 films and
// 40,000 series). Prints film grouping time next to JSON.parse of the same list's text, each
// sort option and filter criterion on the full list, and the memo hit that follows.
// The first sorts are measured twice: on a list as it arrives from the catalog worker (packed
// groups and sort keys unpacked and seeded, titles never read on this thread), and on a list
// whose titles are read cold on the spot.
// Run: npx tsx tools/bench/grouping.ts [films] [series]
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { Catalog } from "../portal/catalog";
import { milliseconds as ms, timed as time } from "./cpuTime";
import type { Category, Movie, Series } from "../../app/provider/types";
import type { CatalogFilter, CatalogSort } from "../../app/state/records";
import { computeFilmGroups, computeSeriesGroups, collapseFilms } from "../../app/content/grouping";
import { clearTitleMemos } from "../../app/content/titles";
import { filmTagsLookup, filterCatalog, sortCatalog } from "../../app/content/sorting";
import { packFilmGroups, packSeriesGroups } from "../../app/provider/catalog/packing";
import { unpackParcel } from "../../app/provider/catalog/unpack";

// A sort or filter runs when the user picks it, after idle time in which the collector has
// cleaned up after the loading: each measured step starts from a collected heap and a pause.
setFlagsFromString("--expose-gc");
const runCollector = runInNewContext("gc") as () => void;
const IDLE_MS = 300;
function collect(): void {
  runCollector();
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, IDLE_MS);
}

const FILMS = Number(process.argv[2] ?? 300_000);
const SERIES = Number(process.argv[3] ?? 40_000);

const noPause = async () => {};

async function main(): Promise<void> {
  const catalog = new Catalog(
    20_260_101,
    { channels: 0, films: FILMS, series: SERIES },
    "http://127.0.0.1",
  );
  const filmText = JSON.stringify(Array.from({ length: FILMS }, (_, i) => catalog.film(i)));
  const seriesText = JSON.stringify(Array.from({ length: SERIES }, (_, i) => catalog.series(i)));
  const filmCategories = catalog.movieCategories as Category[];
  const seriesCategories = catalog.seriesCategories as Category[];

  console.log(
    `Films: ${FILMS}, ${(filmText.length / 1e6).toFixed(1)} MB of JSON; series: ${SERIES}`,
  );
  // One warm-up round so that the measured round runs optimised code, with cold title memos.
  computeFilmGroups(JSON.parse(filmText) as Movie[], filmCategories);
  clearTitleMemos();

  collect();
  const parsed = time(() => JSON.parse(filmText) as Movie[]);
  const films = parsed.value;
  collect();
  const grouped = time(() => computeFilmGroups(films, filmCategories));
  const groups = grouped.value;
  const distinct = new Set([...groups.byItem.values()].map((version) => version.group)).size;
  console.log(`JSON.parse (films)            ${ms(parsed.cpu)}`);
  console.log(
    `film grouping (cold memos)    ${ms(grouped.cpu)}  = ${(grouped.cpu / parsed.cpu).toFixed(2)}× the parse (goal ≤ 2×); ${distinct} works`,
  );
  clearTitleMemos();
  collect();
  const seriesParsed = time(() => JSON.parse(seriesText) as Series[]);
  collect();
  const seriesGrouped = time(() => computeSeriesGroups(seriesParsed.value, seriesCategories));
  console.log(
    `series grouping               ${ms(seriesGrouped.cpu)}  (${(seriesGrouped.cpu / seriesParsed.cpu).toFixed(2)}× its parse of ${ms(seriesParsed.cpu)})`,
  );
  collect();
  const collapsed = time(() => collapseFilms(films, groups));
  console.log(
    `collapse all films            ${ms(collapsed.cpu)}  → ${collapsed.value.items.length} cards`,
  );

  // The catalog worker's share and the interface thread's share of a list's arrival.
  clearTitleMemos();
  collect();
  const packed = time(() => packFilmGroups(JSON.parse(filmText) as Movie[], filmCategories));
  collect();
  const unpacking = await timeAsync(() =>
    unpackParcel(
      { kind: "movies", categories: filmCategories, groups: packed.value, slices: [filmText] },
      noPause,
    ),
  );
  const unpacked = unpacking.value;
  if (unpacked.kind !== "movies" || !unpacked.groups) throw new Error("expected film groups");
  const arrived = unpacked.items;
  console.log(
    `worker: parse, groups, sort keys ${ms(packed.cpu)}; interface: unpack and seed ${ms(unpacking.cpu)} (with the parse of the slices)`,
  );

  console.log("\nSort (full film list; goal < 100 ms, memo hit < 1 ms): the first sort of a list");
  console.log(
    "from the worker; of a list whose titles are read cold; of the same items in a new list.",
  );
  clearTitleMemos();
  for (const option of ["added", "release", "rating", "name"] as CatalogSort[]) {
    collect();
    const seeded = time(() => sortCatalog(arrived, option));
    const again = leastWall(() => sortCatalog(arrived, option));
    collect();
    const first = time(() => sortCatalog(films, option));
    collect();
    const known = time(() => sortCatalog(films.slice(), option));
    console.log(
      `  ${option.padEnd(8)} from the worker ${ms(seeded.cpu).padStart(9)}   titles cold ${ms(first.cpu).padStart(9)}   keys known ${ms(known.cpu).padStart(9)}   memo hit ${ms(again)}`,
    );
  }
  // Series as they arrive from the worker too, next to the same list with titles read cold.
  const seriesArrived = await unpackParcel(
    {
      kind: "series",
      categories: seriesCategories,
      groups: packSeriesGroups(JSON.parse(seriesText) as Series[], seriesCategories),
      slices: [seriesText],
    },
    noPause,
  );
  clearTitleMemos();
  const series = seriesParsed.value;
  for (const option of ["added", "release", "rating", "name"] as CatalogSort[]) {
    collect();
    const seeded = time(() => sortCatalog(seriesArrived.items as Series[], option));
    collect();
    const first = time(() => sortCatalog(series, option));
    console.log(
      `  series ${option.padEnd(8)} from the worker ${ms(seeded.cpu).padStart(9)}   titles cold ${ms(first.cpu).padStart(9)}`,
    );
  }

  console.log(
    "\nFilter (full film list, tags from the groups; goal < 100 ms): the list from the worker; a list grouped here",
  );
  const arrivedTags = filmTagsLookup(unpacked.groups);
  const tags = filmTagsLookup(groups);
  const filters: [string, CatalogFilter][] = [
    ["year 2020", { year: 2020 }],
    ["2010s", { year: "2010s" }],
    ["older", { year: "older" }],
    ["rating 7", { rating: 7 }],
    ["4K", { uhd: true }],
    ["version fr", { version: "fr" }],
    ["all four", { year: "2000s", rating: 6, uhd: true, version: "multi" }],
  ];
  for (const [label, filter] of filters) {
    collect();
    const seeded = time(() => filterCatalog(arrived, filter, arrivedTags));
    const again = leastWall(() => filterCatalog(arrived, filter, arrivedTags));
    collect();
    const first = time(() => filterCatalog(films, filter, tags));
    console.log(
      `  ${label.padEnd(11)} ${ms(seeded.cpu).padStart(9)}   grouped here ${ms(first.cpu).padStart(9)}   memo hit ${ms(again)}   kept ${seeded.value.length}`,
    );
  }
}

/** Wall time of a memo hit, least of three: a collection started by earlier work is not its cost. */
function leastWall(run: () => unknown): number {
  return Math.min(time(run).wall, time(run).wall, time(run).wall);
}

async function timeAsync<T>(run: () => Promise<T>) {
  const cpu = process.cpuUsage();
  const value = await run();
  const used = process.cpuUsage(cpu);
  return { cpu: (used.user + used.system) / 1000, value };
}

await main();
