// Runs inside JavaScriptCore (see jsc_run.c): the catalog worker's processing of a saved copy
// and of a download of the test portal's films, printing each step's processor time.
import { Catalog } from "../portal/catalog";
import { processRequest } from "../../app/provider/catalog/process";
import type { WorkRequest } from "../../app/provider/catalog/protocol";

declare const print: (text: string) => void;
declare const now: () => number;
declare const FILMS: number;
declare const ROUNDS: number;

// The step clock reads the platform's `performance`; here it is the process's processor time.
(globalThis as Record<string, unknown>).performance = { timeOrigin: 0, now };
// JavaScriptCore alone has no TextDecoder: a plain one, so that the "decoded" step is not the
// engine's own and is left out of the sums.
(globalThis as Record<string, unknown>).TextDecoder ??= class {
  decode(chunk?: Uint8Array): string {
    if (!chunk) return "";
    let text = "";
    for (let at = 0; at < chunk.length; at += 32768)
      text += String.fromCharCode(...chunk.subarray(at, at + 32768));
    return decodeURIComponent(escape(text));
  }
};

const catalog = new Catalog(
  20_260_101,
  { channels: 0, films: FILMS, series: 0 },
  "http://127.0.0.1",
);
const films = Array.from({ length: FILMS }, (_, i) => catalog.film(i));
const categories = catalog.movieCategories as never;
const body = JSON.stringify(films);
const latin = unescape(encodeURIComponent(body));
const bytes = new Uint8Array(latin.length);
for (let i = 0; i < latin.length; i++) bytes[i] = latin.charCodeAt(i);
const saved = JSON.stringify({ kind: "movies", categories, items: films });
print(
  `${FILMS} films: body ${(bytes.length / 1048576).toFixed(1)} MiB, saved text ${(saved.length / 1e6).toFixed(1)} M characters`,
);

const noFetch = (() => Promise.reject(new Error("no fetch"))) as never;
const requests: Array<[string, () => WorkRequest]> = [
  ["saved", () => ({ from: "saved", kind: "movies", raw: saved, timings: true })],
  [
    "download",
    () => ({
      from: "download",
      kind: "movies",
      categories,
      chunks: [bytes.slice()],
      owner: { username: "ondeo", password: "portal" },
      save: true,
      timings: true,
    }),
  ],
];
for (let round = 0; round < ROUNDS; round++)
  for (const [label, request] of requests) {
    let timings: Array<[string, number]> = [];
    void processRequest(
      request(),
      (reply) => {
        if ("ok" in reply && reply.ok) timings = reply.done.timings ?? [];
      },
      noFetch,
    );
    let previous = timings[0]?.[1] ?? 0;
    let sum = 0;
    const steps = timings.slice(1).map(([step, at]) => {
      const spent = at - previous;
      previous = at;
      if (step !== "decoded") sum += spent;
      return `${step} ${Math.round(spent)}`;
    });
    print(`${label.padEnd(8)} round ${round + 1}: ${Math.round(sum)} ms  (${steps.join(", ")})`);
  }
