// Grouping, sort and filter costs over the test portal's generated catalog (300,000 films and
// 40,000 series). Prints film grouping time next to JSON.parse of the same list's text, each
// sort option and filter criterion on the full list, and the memo hit that follows.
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

function main(): void {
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

  console.log(
    "\nSort (full film list; goal < 100 ms, memo hit < 1 ms). First: titles read cold; then the",
  );
  console.log("same items in a new list, whose release years and name keys are already read.");
  for (const option of ["added", "release", "rating", "name"] as CatalogSort[]) {
    collect();
    const first = time(() => sortCatalog(films, option));
    const again = time(() => sortCatalog(films, option));
    collect();
    const known = time(() => sortCatalog(films.slice(), option));
    console.log(
      `  ${option.padEnd(8)} ${ms(first.cpu).padStart(9)}   keys known ${ms(known.cpu).padStart(9)}   memo hit ${ms(again.wall)}`,
    );
  }
  const series = seriesParsed.value;
  for (const option of ["added", "release", "rating", "name"] as CatalogSort[]) {
    collect();
    const first = time(() => sortCatalog(series, option));
    console.log(`  series ${option.padEnd(8)} ${ms(first.cpu).padStart(9)}`);
  }

  console.log("\nFilter (full film list, tags from the groups)");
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
    const first = time(() => filterCatalog(films, filter, tags));
    const again = time(() => filterCatalog(films, filter, tags));
    console.log(
      `  ${label.padEnd(11)} ${ms(first.cpu).padStart(9)}   memo hit ${ms(again.wall)}   kept ${first.value.length}`,
    );
  }
}

main();
