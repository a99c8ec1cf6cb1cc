/**
 * The catalog's headline figures in the real window, with the test portal serving 300,000
 * films, 40,000 series and 20,000 channels on loopback:
 *  - first load of the films: from the request (the films view opened) to the grid shown with
 *    the loader gone, against the bare JSON.parse of the same body in the same page;
 *  - the longest the interface thread was blocked meanwhile (long tasks where the web view
 *    reports them, else the largest gap of a 0 ms timer chain), and the stall in which the
 *    thread itself used the most CPU time, by that time (what it would last on a quiet machine);
 *  - second start: the films grid from the saved copy, from the page's start, with the steps
 *    the loader marks (copy opened by the host, worker done, unpacked, applied);
 *  - the web process's resident memory with the three catalogs loaded.
 * Prints figures only.
 *   npx tsx tools/bench/catalog_window.ts [films] [series] [channels]
 *   npx tsx tools/bench/catalog_window.ts --texts [MB] [rounds]
 * The second form times only the saved copy's way between the host and a worker: a JSON text of
 * about MB megabytes (100) posted to an upload address and read back, plain and gzip-compressed.
 *
 * Needs the built program (ONDEO_BINARY, else build/ondeo) and a display: `make bench` gives it
 * a virtual one and a private desktop bus, as the end-to-end suite has.
 */
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { OndeoApp, ondeoBinary } from "../../tests/e2e/harness/app";
import { childPids, waitFor } from "../../tests/e2e/harness/webdriver";
import { startPortal } from "../portal/server";
import { ThreadCpuClock } from "./threadCpu";

const TEXTS = process.argv[2] === "--texts";
const [FILMS, SERIES, CHANNELS] = [300_000, 40_000, 20_000].map((fallback, i) =>
  Number((TEXTS ? undefined : process.argv[2 + i]) ?? fallback),
);

/** How long the thread is still watched after a grid shows: the delayed copy write and more. */
const AFTER_SHOWN_MS = 6000;

interface ViewLoad {
  /** From the view switch to the grid shown without the loader, ms. */
  shown: number;
  /** When each loader text was first seen, ms after the switch. */
  phases: Array<[string, number]>;
  /** Longest block of the interface thread, ms, and how it was measured. */
  blocked: number;
  probe: "longtask" | "timer gaps";
  /** When the longest block ended, ms after the switch. */
  blockedEnd: number;
  /** Longest block in the few seconds after the grid showed (the copy is written then), ms. */
  blockedAfter?: number;
  /** Stalls of the thread's timer chain over 16 ms, as epoch times [from, to]: until shown... */
  gaps: Array<[number, number]>;
  /** ...and in the few seconds after. */
  gapsAfter?: Array<[number, number]>;
  /** Time spent in the state's list setters, by name. */
  setters: Record<string, number>;
  /** The page's clock at the view switch, ms. */
  startedAt: number;
  error?: string;
}

/**
 * Runs in the page: opens a view and times it until its grid shows with no loader, noting
 * each loader text and the longest block of the thread meanwhile.
 */
const VIEW_LOAD_SCRIPT = `
const [view, timeoutMs, afterMs, done] = arguments;
const state = window.__ondeoState.getState();
const longTasks = typeof PerformanceObserver !== "undefined" &&
  (PerformanceObserver.supportedEntryTypes || []).includes("longtask");
let blocked = 0;
let blockedEnd = 0;
let observer = null;
if (longTasks) {
  observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.duration <= blocked) continue;
      blocked = entry.duration;
      blockedEnd = entry.startTime + entry.duration - start;
    }
  });
  observer.observe({ type: "longtask" });
}
let running = true;
let last = performance.now();
let gaps = [];
const tick = () => {
  const now = performance.now();
  if (now - last > 16) gaps.push([performance.timeOrigin + last, performance.timeOrigin + now]);
  if (!longTasks && now - last > blocked) {
    blocked = now - last;
    blockedEnd = now - start;
  }
  last = now;
  if (running) setTimeout(tick, 0);
};
setTimeout(tick, 0);
// The list setters hand the list to the grouping, sorting and filtering of the state: timed on
// their own, as that share belongs to the content rules rather than to the loading.
const setters = {};
for (const name of ["setLiveStreams", "setMovies", "setSeries"]) {
  const original = window.__ondeoState.getState()[name];
  window.__ondeoState.setState({ [name]: (...args) => {
    const begun = performance.now();
    try { return original(...args); } finally { setters[name] = (setters[name] || 0) + performance.now() - begun; }
  } });
}
const phases = [];
const noteLoader = () => {
  const phase = document.querySelector("[data-testid=catalog-loader] .tv-catalog-loader__phase");
  const text = phase && phase.textContent.replace(/[\\d,.\\s]+Mo reçus$/, "");
  if (text && (phases.length === 0 || phases[phases.length - 1][0] !== text))
    phases.push([text, performance.now() - start]);
};
const watcher = new MutationObserver(noteLoader);
watcher.observe(document.body, { subtree: true, childList: true, characterData: true });
const start = performance.now();
state.setView(view);
// After the grid shows, the probe goes on for a while: the new copy is written 1500 ms after
// the lists were applied, and that write goes through the interface thread too.
const settle = (result) => {
  watcher.disconnect();
  if (result.shown < 0 || afterMs <= 0) return finish(result);
  const shown = { blocked, blockedEnd, gaps };
  blocked = 0;
  gaps = [];
  setTimeout(() => finish({ ...result, blockedAfter: blocked, gapsAfter: gaps, ...shown }), afterMs);
};
const finish = (result) => {
  running = false;
  if (observer) observer.disconnect();
  done({ blocked, blockedEnd, gaps, ...result, phases, setters, startedAt: start, probe: longTasks ? "longtask" : "timer gaps" });
};
const check = () => {
  noteLoader();
  const workspace = document.querySelector(".tv-workspace");
  const current = workspace && workspace.getAttribute("data-view") === view;
  const item = current && document.querySelector("[data-tv-region=content] [data-catalog-root] [data-catalog-index]");
  const loader = document.querySelector("[data-testid=catalog-loader]");
  if (item && !loader) return settle({ shown: performance.now() - start });
  if (performance.now() - start > timeoutMs) return settle({ shown: -1, error: "timed out" });
  requestAnimationFrame(check);
};
requestAnimationFrame(check);`;

/** Runs in the page: fetches a body and parses it bare, three times; answers the median. */
const BARE_PARSE_SCRIPT = `
const [url, done] = arguments;
(async () => {
  const text = await (await fetch(url)).text();
  const times = [];
  for (let i = 0; i < 3; i++) {
    const start = performance.now();
    JSON.parse(text);
    times.push(performance.now() - start);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  times.sort((a, b) => a - b);
  done({ ms: times[1], bytes: new TextEncoder().encode(text).byteLength });
})().catch((error) => done({ ms: -1, bytes: 0, error: String(error) }));`;

/** The web process under the program, or null when it is not found. */
function webProcessPid(programPid: number): number | null {
  const pending = [programPid];
  while (pending.length > 0) {
    const pid = pending.shift()!;
    for (const child of childPids(pid)) {
      try {
        const status = readFileSync(`/proc/${child}/status`, "utf8");
        if (/^Name:\s+WebKitWebProces/m.test(status)) return child;
      } catch {
        // gone meanwhile
      }
      pending.push(child);
    }
  }
  return null;
}

/** The web process under the program: its resident memory in MiB. */
function webProcessMemory(programPid: number): number | null {
  const pid = webProcessPid(programPid);
  if (pid === null) return null;
  try {
    const rss = /^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return rss ? Number(rss[1]) / 1024 : null;
  } catch {
    return null;
  }
}

const ms = (value: number) => `${Math.round(value)} ms`;

/** The web process's main thread, where the interface runs: its CPU time, from its start. */
let interfaceCpu: ThreadCpuClock | null = null;

function watchInterfaceThread(app: OndeoApp): void {
  interfaceCpu?.stop();
  const pid = webProcessPid(app.pid);
  interfaceCpu = pid === null ? null : new ThreadCpuClock(pid);
}

/** The largest CPU time the interface thread used within one stall, ms. */
function longestByCpu(gaps: Array<[number, number]> | undefined): string {
  if (!interfaceCpu || !gaps) return "not measured";
  const cpu = interfaceCpu;
  return ms(Math.max(0, ...gaps.map(([from, to]) => cpu.between(from, to))));
}

function printLoad(label: string, load: ViewLoad): void {
  if (load.error) throw new Error(`${label}: ${load.error}`);
  const phases = load.phases.map(([text, at]) => `${text} +${ms(at)}`).join(", ");
  console.log(`${label.padEnd(34)} ${ms(load.shown)}  (${phases || "no loader"})`);
  console.log(
    `${"  longest block of the thread".padEnd(34)} ${ms(load.blocked)} (${load.probe}), ended at +${ms(load.blockedEnd)}`,
  );
  console.log(`${"    by its own CPU time".padEnd(34)} ${longestByCpu(load.gaps)}`);
  if (load.blockedAfter !== undefined) {
    console.log(
      `${`  then, for ${AFTER_SHOWN_MS / 1000} s (copy written)`.padEnd(34)} ${ms(load.blockedAfter)}`,
    );
    console.log(`${"    by its own CPU time".padEnd(34)} ${longestByCpu(load.gapsAfter)}`);
  }
  for (const [name, time] of Object.entries(load.setters))
    console.log(`${`  of which ${name} (content rules)`.padEnd(34)} ${ms(time)}`);
}

/**
 * The steps the loader, the cache and the worker mark in the page's timeline under `prefix`:
 * where a load's time goes, each with its time from `origin` and since the previous step.
 */
async function printSteps(app: OndeoApp, prefix: string, origin: number, what: string) {
  const steps = await app.execute<Array<[string, number]>>(
    `return performance.getEntriesByType("mark")
       .filter((mark) => mark.name.startsWith(arguments[0]))
       .map((mark) => [mark.name.slice(arguments[0].length), mark.startTime]);`,
    prefix,
  );
  let previous = origin;
  for (const [step, at] of steps) {
    console.log(
      `${`  ${step}`.padEnd(34)} at ${ms(at - origin)} from ${what} (+${ms(at - previous)})`,
    );
    previous = at;
  }
}

async function startApp(dataHome: string): Promise<OndeoApp> {
  const app = await OndeoApp.start({ dataHome, cacheHome: join(dataHome, "..", "cache") });
  await app.session.setTimeouts(600_000);
  await app.session.command("POST", "/window/rect", { x: 0, y: 0, width: 1920, height: 1080 });
  return app;
}

/**
 * Runs in the page: a worker builds a catalog-like text of about `megabytes` MB, posts it to
 * `upload` and reads `read` back (once `read` is given), timing each, plain or gzip.
 */
const TEXT_WORKER_SCRIPT = `
const [megabytes, done] = arguments;
const source = \`
let text = "";
onmessage = async ({ data }) => {
  const query = data.gzip ? "?gzip" : "";
  try {
    if (data.make) {
      const item = (i) => ({ num: i, name: "Film " + i + " (" + (1950 + i % 70) + ") FR 1080p",
        stream_id: 100000 + i, stream_icon: "http://img.example/p/" + i + ".jpg", rating: "7.1",
        added: String(1600000000 + i), category_id: String(i % 90), container_extension: "mkv" });
      const count = Math.round(data.make * 1e6 / 230);
      text = JSON.stringify({ kind: "movies", categories: [],
        items: Array.from({ length: count }, (_, i) => item(i)) });
      postMessage({ size: text.length });
    } else if (data.upload) {
      const start = performance.now();
      const body = data.gzip
        ? await new Response(new Blob([text]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer()
        : text;
      const packed = performance.now();
      const response = await fetch(data.upload + query, { method: "POST", body });
      postMessage({ status: response.status, packMs: packed - start, ms: performance.now() - start });
    } else {
      const start = performance.now();
      const response = await fetch(data.read + query);
      const read = data.gzip
        ? await new Response(response.body.pipeThrough(new DecompressionStream("gzip"))).text()
        : await response.text();
      postMessage({ status: response.status, same: read === text, ms: performance.now() - start });
    }
  } catch (error) {
    postMessage({ error: String(error) });
  }
};\`;
window.__benchWorker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
window.__benchAsk = (message) => new Promise((resolve) => {
  window.__benchWorker.onmessage = ({ data }) => resolve(data);
  window.__benchWorker.postMessage(message);
});
window.__benchAsk({ make: megabytes }).then(done);`;

/** The saved copy's text between the host and a worker, plain against gzip, in one window. */
async function benchTexts(megabytes: number, rounds: number): Promise<void> {
  const root = mkdtempSync(join(tmpdir(), "ondeo-bench-texts-"));
  const app = await startApp(join(root, "data"));
  try {
    const made = await app.executeAsync<{ size: number }>(TEXT_WORKER_SCRIPT, megabytes);
    console.log(`catalog_window --texts: ${(made.size / 1e6).toFixed(1)} MB of JSON text`);
    const ok = async <T>(command: string, args: unknown = {}): Promise<T> => {
      const result = await app.invoke<T>(command, args);
      if (!result.ok) throw new Error(`${command}: ${result.error}`);
      return result.value;
    };
    const ask = <T>(message: object) =>
      app.executeAsync<T>(`window.__benchAsk(arguments[0]).then(arguments[1]);`, message);
    const rid = await ok<number>("store.load", { path: "bench-text.json", options: {} });
    const times: Record<string, number[]> = {};
    const note = (label: string, value: number) => (times[label] ??= []).push(value);
    for (let round = 0; round < rounds; round++)
      for (const gzip of [false, true]) {
        const way = gzip ? "gzip " : "plain";
        const upload = await ok<{ url: string; token: string }>("store.text_upload");
        const posted = await ask<{ status: number; ms: number; packMs: number; error?: string }>({
          upload: upload.url,
          gzip,
        });
        if (posted.status !== 200) throw new Error(`POST: ${JSON.stringify(posted)}`);
        note(`POST ${way} (worker to host)`, posted.ms);
        if (gzip) note("  of which compressing", posted.packMs);
        const fields = { version: 1 };
        await ok("store.set_with_text", {
          rid,
          key: "c",
          fields,
          field: "data",
          token: upload.token,
        });
        const { url } = await ok<{ url: string }>("store.text_read", {
          rid,
          key: "c",
          field: "data",
        });
        const read = await ask<{ status: number; same: boolean; ms: number }>({ read: url, gzip });
        if (read.status !== 200 || !read.same) throw new Error(`GET: ${JSON.stringify(read)}`);
        note(`GET  ${way} (host to worker)`, read.ms);
      }
    for (const [label, values] of Object.entries(times)) {
      const sorted = [...values].sort((a, b) => a - b);
      const median = sorted[Math.floor(sorted.length / 2)];
      console.log(
        `${label.padEnd(34)} median ${ms(median)}, range ${ms(sorted[0])}–${ms(sorted.at(-1)!)}`,
      );
    }
  } finally {
    await app.close();
    rmSync(root, { recursive: true, force: true });
  }
}

async function main(): Promise<void> {
  if (!existsSync(ondeoBinary)) {
    console.log(`catalog_window: ${ondeoBinary} is not built`);
    process.exit(1);
  }
  if (TEXTS) {
    await benchTexts(Number(process.argv[3] ?? 100), Number(process.argv[4] ?? 3));
    return;
  }
  const portal = await startPortal({ films: FILMS, series: SERIES, channels: CHANNELS });
  const root = mkdtempSync(join(tmpdir(), "ondeo-bench-catalog-"));
  const dataHome = join(root, "data");
  try {
    await portal.warm({ media: false });
    console.log(
      `catalog_window: ${FILMS} films, ${SERIES} series, ${CHANNELS} channels from the test portal on loopback`,
    );
    let app = await startApp(dataHome);
    watchInterfaceThread(app);
    try {
      await app.execute(
        `const state = window.__ondeoState.getState();
         state.setQuickStartDone(true);
         state.addProfile({ id: "bench", name: "Banc", baseUrl: arguments[0], username: "ondeo",
           password: "portal", createdAt: Date.now() });
         state.activateProfile("bench");`,
        portal.url,
      );
      await app.waitForPage("[data-testid=app-ready]:not(:has(dialog[open]))");
      const first = await app.executeAsync<ViewLoad>(
        VIEW_LOAD_SCRIPT,
        "movies",
        300_000,
        AFTER_SHOWN_MS,
      );
      const body = `${portal.url}/player_api.php?username=ondeo&password=portal&action=get_vod_streams`;
      const bare = await app.executeAsync<{ ms: number; bytes: number; error?: string }>(
        BARE_PARSE_SCRIPT,
        body,
      );
      printLoad("first load of the films", first);
      await printSteps(app, "catalog:movies:download:", first.startedAt, "the request");
      if (bare.error) console.log(`bare JSON.parse: not measured (${bare.error})`);
      else {
        const processing = first.phases.find(([text]) => text.startsWith("Traitement"));
        console.log(
          `${"bare JSON.parse of the body".padEnd(34)} ${ms(bare.ms)} (${(bare.bytes / 1048576).toFixed(1)} MiB)` +
            `  → load ${(first.shown / bare.ms).toFixed(2)}×` +
            (processing
              ? `, after the download ${((first.shown - processing[1]) / bare.ms).toFixed(2)}×`
              : "") +
            "  (goal under 3×)",
        );
      }
      for (const view of ["series", "live"]) {
        printLoad(
          `first load of the ${view}`,
          await app.executeAsync<ViewLoad>(VIEW_LOAD_SCRIPT, view, 300_000, AFTER_SHOWN_MS),
        );
      }
      const memory = webProcessMemory(app.pid);
      console.log(
        `${"web process memory, three catalogs".padEnd(34)} ${memory === null ? "not found" : `${memory.toFixed(0)} MiB VmRSS`}`,
      );
      // The copies are written a moment after the lists are shown.
      const copy = join(dataHome, "ch.mirsel.ondeo", "catalog-bench-movies.json");
      const saved = await waitFor("films copy", () => existsSync(copy), 60_000).catch(() => false);
      if (!saved) console.log("films copy: not written within 60 s (the second start downloads)");
      await new Promise((resolve) => setTimeout(resolve, 5000));
    } finally {
      await app.close();
    }

    portal.requests.clear();
    app = await startApp(dataHome);
    watchInterfaceThread(app);
    try {
      await app.waitForPage();
      const ready = await app.execute<number>(`return performance.now();`);
      const second = await app.executeAsync<ViewLoad>(VIEW_LOAD_SCRIPT, "movies", 300_000, 0);
      // The steps first: where the time went is worth seeing also when the grid never showed.
      if (second.error) await printSteps(app, "catalog:movies:saved:", 0, "page start");
      printLoad("second start: films from the copy", second);
      console.log(
        `${"  page start → ready (≤, polled)".padEnd(34)} ${ms(ready)}; total from page start ≈ ${ms(ready + second.shown)} (goal under 1 s)`,
      );
      await printSteps(app, "catalog:movies:saved:", 0, "page start");
      console.log(
        `${"  portal requests for the films".padEnd(34)} ${portal.requests.count("get_vod_streams")}`,
      );
    } finally {
      await app.close();
    }
  } finally {
    interfaceCpu?.stop();
    await portal.close();
    rmSync(root, { recursive: true, force: true });
  }
}

await main();
