// Times of the state actions that run while browsing a large catalog, and of saving the state
// document, with 300,000 films loaded. Run: npx tsx tools/bench/state_actions.ts
import { performance } from "node:perf_hooks";
import type { Movie } from "../../app/provider/types";
import { createAppStore } from "../../app/state/createAppStore";
import { hydrate } from "../../app/state/persist/hydrate";
import {
  createDocumentSerialiser,
  documentText,
  sameDocument,
  savedFieldsChanged,
} from "../../app/state/persist/savedDocument";
import type { StateFile } from "../../app/state/persist/stateFile";
import { createPersistenceStatus } from "../../app/state/persist/status";

const FILMS = 300_000;
const CATEGORIES = 600;
const RUNS = 2000;

function films(count: number): Movie[] {
  const now = Math.floor(Date.now() / 1000);
  return Array.from({ length: count }, (_, i) => ({
    num: i + 1,
    name: `Film ${i} (${1980 + (i % 45)})`,
    stream_id: 100_000 + i,
    stream_type: "movie",
    category_id: String(i % CATEGORIES),
    added: String(now - (i % 400) * 86_400),
    container_extension: "mkv",
    rating: (i % 10) + 0.5,
  }));
}

const cpuMs = () => {
  const { user, system } = process.cpuUsage();
  return (user + system) / 1000;
};

/**
 * Wall-clock median and 95th percentile of single calls, and the process CPU time per call over
 * the whole batch (steadier than wall time on a machine shared with other work).
 */
function time(run: (i: number) => void, runs = RUNS): string {
  const samples: number[] = [];
  const cpuStart = cpuMs();
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    run(i);
    samples.push(performance.now() - start);
  }
  const cpuPerCall = (cpuMs() - cpuStart) / runs;
  samples.sort((a, b) => a - b);
  const at = (q: number) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
  return `wall median ${at(0.5).toFixed(3)} ms  p95 ${at(0.95).toFixed(3)} ms  | CPU ${cpuPerCall.toFixed(3)} ms/call`;
}

function once(run: () => void): string {
  const cpuStart = cpuMs();
  const start = performance.now();
  run();
  return `wall ${(performance.now() - start).toFixed(1)} ms  | CPU ${(cpuMs() - cpuStart).toFixed(1)} ms`;
}

/** A state file in memory that counts its writes. */
class CountingFile implements StateFile {
  readonly damaged = false;
  writes = 0;
  async readState() {
    return undefined;
  }
  async writeState() {
    this.writes++;
  }
}

async function main() {
  const store = createAppStore();
  const file = new CountingFile();
  await hydrate(store, async () => file, createPersistenceStatus());
  const s = () => store.getState();

  // A household at its size caps, so the saved document is as large as it gets.
  s().addProfile({
    id: "p",
    name: "P",
    baseUrl: "http://portal.example",
    username: "u",
    password: "pw",
    createdAt: 1,
  });
  s().setActiveProfile("p");
  for (let v = 0; v < 4; v++)
    s().saveViewer({ id: `n-${v}`, name: `V${v}`, color: v, kids: false, at: 1 });
  const fill = () => {
    for (let i = 0; i < 200; i++) s().saveResumePosition(`p:movie:${100_000 + i}`, 600, 6000);
    for (let i = 0; i < 2000; i++)
      s().saveResumePosition(`p:episode:${i}`, 5990, 6000, { series: i });
    for (let i = 0; i < 200; i++) s().rememberMovieVersion(`t:${i}`, i, "4.hdr.fr");
    for (let i = 0; i < 300; i++)
      s().noteSeriesSeen({ [`p:${i}`]: { modified: 1_700_000_000, at: 1 + i } });
    for (let i = 0; i < 50; i++) s().toggleMovieFavorite(100_000 + i * 7);
  };
  fill();
  for (let v = 0; v < 4; v++) {
    s().switchViewer(`n-${v}`);
    fill();
  }
  s().switchViewer("main");

  const list = films(FILMS);
  const row = (label: string, figures: string) => console.log(`  ${label.padEnd(44)} ${figures}`);
  console.log(`state actions with ${FILMS.toLocaleString("en")} films in ${CATEGORIES} categories`);
  row(
    "setMovies",
    once(() => s().setMovies(list)),
  );
  row(
    "first category selection (builds index)",
    once(() => s().setSelectedMovieCategoryId("1")),
  );
  row(
    'first "favorites" selection (id index)',
    once(() => s().setSelectedMovieCategoryId("favorites")),
  );
  row(
    '"new" selection (scans the list)',
    once(() => s().setSelectedMovieCategoryId("new")),
  );
  // The first builds above also pay for promoting the freshly made films out of the young heap.
  row(
    "category on a new list of the same films",
    once(() => {
      s().setMovies(list.slice());
      s().setSelectedMovieCategoryId("2");
    }),
  );
  row(
    '"favorites" on that list (id index)',
    once(() => s().setSelectedMovieCategoryId("favorites")),
  );

  const writesBefore = file.writes;
  row(
    "setSelectedMovieCategoryId (category)",
    time((i) => s().setSelectedMovieCategoryId(String(i % CATEGORIES))),
  );
  row(
    "setSelectedMovieCategoryId (favs/history)",
    time((i) => s().setSelectedMovieCategoryId(i % 2 ? "favorites" : "history")),
  );
  console.log(`    state file writes caused by selections: ${file.writes - writesBefore}`);

  console.log(
    "  each figure below includes the save observer (identity test, serialise, compare):",
  );
  s().setSelectedMovieCategoryId(null);
  row(
    "toggleMovieFavorite (all films shown)",
    time((i) => s().toggleMovieFavorite(200_000 + (i % 50))),
  );
  s().setSelectedMovieCategoryId("favorites");
  row(
    'toggleMovieFavorite ("favorites" shown)',
    time((i) => s().toggleMovieFavorite(200_000 + (i % 50))),
  );
  s().setSelectedMovieCategoryId("history");
  const position = (i: number) =>
    s().saveResumePosition(`p:movie:${100_000 + (i % 300)}`, 100 + i, 6000);
  row('saveResumePosition ("history" shown)', time(position));
  s().setSelectedMovieCategoryId(null);
  row("saveResumePosition (all films shown)", time(position));

  const state = s();
  const documentMembers = createDocumentSerialiser();
  const members = documentMembers(state);
  const text = documentText(members);
  const compare = (changed: typeof state) => void sameDocument(documentMembers(changed), members);
  console.log(`saved document at its caps (5 viewers): ${(text.length / 1024).toFixed(1)} KiB`);
  row(
    "serialise and compare, favourites changed",
    time((i) => compare({ ...state, movieFavorites: [i] }), 500),
  );
  row(
    "serialise and compare, positions changed",
    time(
      (i) =>
        compare({
          ...state,
          resumePositions: { ...state.resumePositions, x: { time: i, duration: 1, at: 1 } },
        }),
      500,
    ),
  );
  row(
    "text of a document to write (join)",
    time(() => void documentText(members), 500),
  );
  row(
    "whole document, JSON.stringify (reference)",
    time(() => void JSON.stringify(JSON.parse(text)), 100),
  );
  const previous = state;
  s().setSelectedMovieCategoryId("1");
  row(
    "identity test, only unsaved fields changed",
    time(() => void savedFieldsChanged(s(), previous)),
  );
  console.log(`    serialisation needed after a selection: ${savedFieldsChanged(s(), previous)}`);
}

void main();
