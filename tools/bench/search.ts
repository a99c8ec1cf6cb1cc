// Search costs over the test portal's generated catalog (300,000 films, 40,000 series and
// channels): index building and size, then the time of each keystroke while a six-letter query
// is typed letter by letter (each keystroke narrows the previous results), and a fresh search.
// Run: node --import tsx tools/bench/search.ts [films] [series] [channels]
import { Catalog } from "../portal/catalog";
import { milliseconds as ms, timed as time } from "./cpuTime";
import type { Category, LiveStream, Movie, Series } from "../../app/provider/types";
import { computeFilmGroups, computeSeriesGroups } from "../../app/content/grouping";
import {
  entryKey,
  filmSearchIndex,
  indexBytes,
  liveSearchIndex,
  searchCatalog,
  seriesSearchIndex,
  type SearchIndexes,
  type SearchResults,
  type SearchVisibility,
} from "../../app/content/search";

const FILMS = Number(process.argv[2] ?? 300_000);
const SERIES = Number(process.argv[3] ?? 40_000);
const CHANNELS = Number(process.argv[4] ?? 30_000);
/**
 * A viewer types with pauses: `pause` models the idle time between keystrokes, and each typing
 * starts once the process is quiet (the collector's helper threads done with earlier work). No
 * collection is forced: a forced full collection made the engine drop and recompile its
 * optimised search code (seen with --trace-opt) and cost the next keystroke 20–30 ms that a
 * screen, which never forces one, does not pay.
 */
const KEYSTROKE_PAUSE_MS = 300;
/** Quiet: less processor time than this in one settling step. */
const QUIET_CPU_MS = 2;
const SETTLE_STEP_MS = 100;
const SETTLE_LIMIT_MS = 5000;
/** Each query is typed this many times; the least time per letter is kept (a shared machine). */
const TRIALS = 3;
const WARM_UP = "warm up query";
function pause(milliseconds: number): void {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
}
function settle(): void {
  for (let waited = 0; waited < SETTLE_LIMIT_MS; waited += SETTLE_STEP_MS) {
    if (time(() => pause(SETTLE_STEP_MS)).cpu < QUIET_CPU_MS) return;
  }
}

/** Six-letter starts of title words, from the most frequent (most matches) to rarer ones. */
function typedQueries(keys: readonly string[]): string[] {
  const counts = new Map<string, number>();
  for (const key of keys) {
    for (const word of key.split(" ")) {
      if (word.length >= 6) counts.set(word, (counts.get(word) ?? 0) + 1);
    }
  }
  const words = [...counts].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  const picked = [0, 1, 5, 20, 100].map((rank) =>
    words[Math.min(rank, words.length - 1)][0].slice(0, 6),
  );
  // Two words, the second one started: the narrowing checks a second word in every haystack.
  const twoWords = keys.find((key) => /^\S{2,} \S{3,}/.test(key));
  if (twoWords) picked.push(twoWords.slice(0, 6));
  return picked;
}

const mb = (bytes: number) => `${(bytes / 1e6).toFixed(1)} MB`;

function main(): void {
  const catalog = new Catalog(20_260_101, { channels: CHANNELS, films: FILMS, series: SERIES }, "");
  // Through JSON, as the lists arrive from the provider.
  const films = JSON.parse(
    JSON.stringify(Array.from({ length: FILMS }, (_, i) => catalog.film(i))),
  ) as Movie[];
  const series = JSON.parse(
    JSON.stringify(Array.from({ length: SERIES }, (_, i) => catalog.series(i))),
  ) as Series[];
  const channels = JSON.parse(
    JSON.stringify(Array.from({ length: CHANNELS }, (_, i) => catalog.channel(i))),
  ) as LiveStream[];
  const filmCategories = catalog.movieCategories as Category[];
  const seriesCategories = catalog.seriesCategories as Category[];
  const liveCategories = catalog.liveCategories as Category[];
  const filmGroups = computeFilmGroups(films, filmCategories);
  const seriesGroups = computeSeriesGroups(series, seriesCategories);

  const live = time(() => liveSearchIndex(channels, liveCategories));
  const movies = time(() => filmSearchIndex(films, filmGroups, filmCategories));
  const shows = time(() => seriesSearchIndex(series, seriesGroups, seriesCategories));
  console.log(`Catalog: ${CHANNELS} channels, ${FILMS} films, ${SERIES} series`);
  for (const [label, built] of [
    ["live", live],
    ["films", movies],
    ["series", shows],
  ] as const) {
    const index = built.value;
    console.log(
      `index ${label.padEnd(6)} built in ${ms(built.cpu).padStart(11)}, ${String(index.entries.length).padStart(6)} entries, ${mb(indexBytes(index))} (joined text ${mb(index.text.length * 2)})`,
    );
  }
  const total = indexBytes(live.value) + indexBytes(movies.value) + indexBytes(shows.value);
  console.log(`indexes in memory: ${mb(total)}`);

  const indexes: SearchIndexes = { live: live.value, movies: movies.value, series: shows.value };
  const hiddenMovies = new Set(
    filmCategories.filter((_, i) => i % 5 === 0).map((c) => c.category_id),
  );
  const visibility: SearchVisibility = {
    hidden: { live: new Set(), movies: hiddenMovies, series: new Set() },
    kids: false,
    audio: "fr",
    locale: "fr",
  };
  // Warm-up so that the figures are those of optimised code: one query typed letter by letter,
  // a second word included, takes every path of a keystroke.
  let warming: SearchResults | undefined;
  for (let length = 1; length <= WARM_UP.length; length++)
    warming = searchCatalog(indexes, WARM_UP.slice(0, length), { ...visibility }, warming);

  console.log(
    `\nKeystrokes (letter 1 searches nothing; goal: letter 2 < 50 ms, later < 16 ms; least of ${TRIALS} typings, each with a new viewer context so that ranks start cold)`,
  );
  /** Per letter position class (second letter, later ones): least of the typings, and worst. */
  const slowest = { second: { least: 0, most: 0 }, later: { least: 0, most: 0 } };
  const filmKeys = movies.value.entries.map((_, entry) => entryKey(movies.value, entry));
  for (const query of typedQueries(filmKeys)) {
    const least = new Array<number>(query.length).fill(Infinity);
    const most = new Array<number>(query.length).fill(0);
    let previous: SearchResults | undefined;
    for (let trial = 0; trial < TRIALS; trial++) {
      const context = { ...visibility };
      previous = undefined;
      settle();
      for (let length = 1; length <= query.length; length++) {
        pause(KEYSTROKE_PAUSE_MS);
        const step = time(() => searchCatalog(indexes, query.slice(0, length), context, previous));
        previous = step.value;
        least[length - 1] = Math.min(least[length - 1], step.cpu);
        most[length - 1] = Math.max(most[length - 1], step.cpu);
      }
    }
    for (let at = 1; at < query.length; at++) {
      const kept = at === 1 ? slowest.second : slowest.later;
      kept.least = Math.max(kept.least, least[at]);
      kept.most = Math.max(kept.most, most[at]);
    }
    const counts = `${previous?.live?.total ?? 0}/${previous?.movies?.total ?? 0}/${previous?.series?.total ?? 0}`;
    settle();
    const fresh = time(() => searchCatalog(indexes, query, { ...visibility }));
    console.log(
      `  "${query}"  per letter ms (least–most): ${least.map((cpu, at) => `${cpu.toFixed(1)}–${most[at].toFixed(1)}`).join("  ")}   fresh ${ms(fresh.cpu)}   matches live/films/series ${counts}`,
    );
  }
  const { second, later } = slowest;
  console.log(
    `  slowest second letter: ${ms(second.least)} least of ${TRIALS}, ${ms(second.most)} in a single typing`,
  );
  console.log(
    `  slowest later letter:  ${ms(later.least)} least of ${TRIALS}, ${ms(later.most)} in a single typing`,
  );
}

main();
