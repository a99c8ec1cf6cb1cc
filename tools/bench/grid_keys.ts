/**
 * Arrow-key steps through a 300,000-item poster grid in the real window: for each step the
 * time from the key event to the frame that shows the newly focused item. Prints the median,
 * 99th percentile and maximum, how many items the grid had built, and the CPU time per step of
 * the page's and the window's processes (which a crowded machine does not inflate). Steps that
 * scroll and steps in place are also shown apart, next to two floors: a frame with nothing to
 * draw and a frame that redraws the whole window.
 *
 * Under the virtual display WebKit finds no usable GPU and paints without compositing: every
 * frame's changed area is drawn on the CPU into fresh shared memory and copied into the window.
 * A step that scrolls changes the whole grid area, so it costs about a whole-window redraw
 * whatever the page draws. WEBKIT_FORCE_COMPOSITING_MODE changes nothing there, and leaving the
 * DMA-BUF renderer on (GL through llvmpipe) makes every frame several times slower.
 *
 * Needs the built program (ONDEO_BINARY, else build/ondeo). Without a display it runs itself
 * again inside a virtual display and a private desktop bus, as the end-to-end suite does.
 */
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { OndeoApp, ondeoBinary } from "../../tests/e2e/harness/app";
import { childPids } from "../../tests/e2e/harness/webdriver";

const ITEMS = 300_000;
const VERTICAL_STEPS = 150;
/** Passes of Right across the first row and Left back. */
const HORIZONTAL_PASSES = 10;
/** A typical keyboard auto-repeat interval. */
const REPEAT_INTERVAL_MS = 33;

if (!process.env.DISPLAY && !process.env.ONDEO_BENCH_INNER) {
  const run = spawnSync(
    "xvfb-run",
    [
      "--auto-servernum",
      "--server-args=-screen 0 1920x1080x24",
      "dbus-run-session",
      "--config-file=tests/e2e/session-bus.conf",
      "--",
      "npx",
      "tsx",
      "tools/bench/grid_keys.ts",
    ],
    {
      stdio: "inherit",
      env: {
        ...process.env,
        ONDEO_BENCH_INNER: "1",
        LIBGL_ALWAYS_SOFTWARE: "1",
        WEBKIT_DISABLE_DMABUF_RENDERER: "1",
      },
    },
  );
  process.exit(run.status ?? 1);
}

/**
 * In-page helper: resolves with the time once the next frame has been painted, that is when the
 * task after its animation-frame callbacks runs. A zero timer rather than a message channel:
 * WebKit carries port messages through its network process, a round trip that would add its
 * own delay and CPU time to every figure.
 */
const PAINTED = `
const painted = () => new Promise((resolve) =>
  requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));`;

/**
 * Runs in the page: steps with `ondeoKey` and times each one until its frame was painted, and
 * the key handling alone: until the handlers and the renders they queued have run.
 */
const STEP_SCRIPT = `
const [key, steps, interval, done] = arguments;
const grid = document.querySelector("[data-tv-region=content] [data-catalog-root]");
${PAINTED}
(async () => {
  const times = [];
  const handler = [];
  const scrolled = [];
  let built = 0;
  for (let i = 0; i < steps; i++) {
    const before = document.activeElement;
    const top = grid.scrollTop;
    const start = performance.now();
    window.ondeoKey(key, "keydown", i === 0 ? 0 : i);
    await null;
    handler.push(performance.now() - start);
    const end = await painted();
    if (document.activeElement === before) return done({ error: "focus did not move at step " + i });
    times.push(end - start);
    scrolled.push(grid.scrollTop !== top);
    built = Math.max(built, grid.querySelectorAll("[data-catalog-index]").length);
    const wait = interval - (performance.now() - start);
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  }
  window.ondeoKey(key, "keyup", 0);
  done({ times, handler, scrolled, built, index: Number(document.activeElement.getAttribute("data-catalog-index")) });
})();`;

interface StepRun {
  times: number[];
  /** The key handling alone: from the key event until focus has moved (no painting). */
  handler: number[];
  /** Whether each step scrolled the grid. */
  scrolled: boolean[];
  built: number;
  index: number;
  /** CPU milliseconds per step of the page's process and of the window's. */
  cpu?: { web: number; ui: number };
  error?: string;
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function figures(values: number[]): string {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (n: number) => n.toFixed(1).padStart(6);
  return `median ${f(percentile(sorted, 50))} ms  p99 ${f(percentile(sorted, 99))} ms  max ${f(sorted[sorted.length - 1])} ms`;
}

function report(label: string, run: StepRun): void {
  const cpu = run.cpu
    ? `  | CPU per step: page ${run.cpu.web.toFixed(1)} ms, window ${run.cpu.ui.toFixed(1)} ms`
    : "";
  console.log(
    `${label.padEnd(24)} ${String(run.times.length).padStart(4)} steps  to painted: ${figures(run.times)}` +
      `  | key handling: ${figures(run.handler)}${cpu}` +
      `  | ${run.scrolled.filter(Boolean).length} scrolled, items built ≤ ${run.built}, ended at ${run.index}`,
  );
}

function merge(runs: StepRun[]): StepRun {
  return {
    times: runs.flatMap((run) => run.times),
    handler: runs.flatMap((run) => run.handler),
    scrolled: runs.flatMap((run) => run.scrolled),
    built: Math.max(...runs.map((run) => run.built)),
    index: runs[runs.length - 1].index,
  };
}

/** The steps of `run` that scrolled (or did not). */
function only(run: StepRun, scrolled: boolean): StepRun {
  const keep = (_: unknown, i: number) => run.scrolled[i] === scrolled;
  return {
    ...run,
    times: run.times.filter(keep),
    handler: run.handler.filter(keep),
    scrolled: run.scrolled.filter(keep),
  };
}

/** User + system CPU milliseconds of a process (clock ticks of 10 ms). */
function cpuMilliseconds(pid: number): number {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, "utf8")
      .replace(/^.*\) /, "")
      .split(" ");
    return (Number(fields[11]) + Number(fields[12])) * 10;
  } catch {
    return 0;
  }
}

/** The window's process and the page's (its WebKitWebProcess child). */
function processes(app: OndeoApp): { ui: number; web: number } {
  const ui = app.pid;
  const web =
    childPids(ui).find((pid) => {
      try {
        return readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces");
      } catch {
        return false;
      }
    }) ?? -1;
  return { ui, web };
}

async function steps(
  app: OndeoApp,
  key: string,
  count: number,
  interval: number,
): Promise<StepRun> {
  const { ui, web } = processes(app);
  const before = { ui: cpuMilliseconds(ui), web: cpuMilliseconds(web) };
  const run = await app.executeAsync<StepRun>(STEP_SCRIPT, key, count, interval);
  if (run.error) throw new Error(run.error);
  run.cpu = {
    web: (cpuMilliseconds(web) - before.web) / count,
    ui: (cpuMilliseconds(ui) - before.ui) / count,
  };
  return run;
}

/**
 * Runs in the page: frames 33 ms apart, each either with nothing to redraw (the floor of every
 * figure) or with a plain layer over the whole window changing colour. The latter is what any
 * step that scrolls costs at least: the renderer redraws and hands over every pixel.
 */
const FRAMES_SCRIPT = `
const [frames, redraw, done] = arguments;
${PAINTED}
const layer = document.createElement("div");
layer.style.cssText = "position:fixed;inset:0;z-index:1000;background:#101820";
if (redraw) document.body.append(layer);
(async () => {
  const times = [];
  for (let i = 0; i < frames; i++) {
    const start = performance.now();
    if (redraw) layer.style.background = i % 2 ? "#101820" : "#182030";
    times.push((await painted()) - start);
    await new Promise((resolve) => setTimeout(resolve, 33));
  }
  layer.remove();
  done(times);
})();`;

async function main(): Promise<void> {
  if (!existsSync(ondeoBinary)) {
    console.log(`grid_keys: ${ondeoBinary} is not built`);
    process.exit(1);
  }
  const app = await OndeoApp.start();
  try {
    await app.session.setTimeouts(600_000);
    await app.session.command("POST", "/window/rect", { x: 0, y: 0, width: 1920, height: 1080 });
    await app.executeAsync(
      `const [count, done] = arguments;
       const store = window.__ondeoState;
       store.getState().loadDemoData().then(() => {
         const films = new Array(count);
         for (let i = 0; i < count; i++)
           films[i] = { num: i + 1, stream_id: 100000 + i, name: "Film " + (i + 1),
             category_id: "vod-" + ((i % 4) + 1), year: 1990 + (i % 35), duration: 80 + (i % 70) };
         store.getState().setMovies(films);
         store.getState().setView("movies");
         setTimeout(() => done(true), 500);
       });`,
      ITEMS,
    );
    await app.waitForPage("[data-tv-region=content] [data-catalog-root] [data-catalog-index]");
    await app.execute(`
      const grid = document.querySelector("[data-tv-region=content] [data-catalog-root]");
      grid.dispatchEvent(new Event("tv-enter", { cancelable: true }));`);
    const columns = await app.execute<number>(
      `return Number(document.querySelector("[data-catalog-root]").getAttribute("data-columns"));`,
    );
    console.log(`grid_keys: ${ITEMS} films, ${columns} columns, 1920×1080 window`);
    const down = await steps(app, "ArrowDown", VERTICAL_STEPS, REPEAT_INTERVAL_MS);
    report("ArrowDown (held)", down);
    const sideways: StepRun[] = [];
    for (let pass = 0; pass < HORIZONTAL_PASSES; pass++) {
      sideways.push(await steps(app, "ArrowRight", columns - 1, REPEAT_INTERVAL_MS));
      sideways.push(await steps(app, "ArrowLeft", columns - 1, REPEAT_INTERVAL_MS));
    }
    report("ArrowRight/Left (held)", {
      ...merge(sideways),
      cpu: {
        web: sideways.reduce((sum, run) => sum + run.cpu!.web, 0) / sideways.length,
        ui: sideways.reduce((sum, run) => sum + run.cpu!.ui, 0) / sideways.length,
      },
    });
    const up = await steps(app, "ArrowUp", VERTICAL_STEPS, 0);
    report("ArrowUp (no pause)", up);
    const all = merge([down, ...sideways, up]);
    report("all steps", all);
    report("  steps that scrolled", only(all, true));
    report("  steps in place", only(all, false));
    for (const [label, redraw] of [
      ["idle frame", false],
      ["whole window redrawn", true],
    ] as const) {
      const { ui, web } = processes(app);
      const before = { ui: cpuMilliseconds(ui), web: cpuMilliseconds(web) };
      const frames = await app.executeAsync<number[]>(FRAMES_SCRIPT, 60, redraw);
      console.log(
        `${label.padEnd(24)} ${String(frames.length).padStart(4)} frames to painted: ${figures(frames)}` +
          `  | CPU per frame: page ${((cpuMilliseconds(web) - before.web) / 60).toFixed(1)} ms, ` +
          `window ${((cpuMilliseconds(ui) - before.ui) / 60).toFixed(1)} ms`,
      );
    }
    console.log("goal: median under 16 ms, p99 under 50 ms (to painted)");
  } finally {
    await app.close();
  }
}

await main();
