/**
 * Arrow-key steps through a 300,000-item poster grid in the real window: for each step the
 * time from the key event to the frame that shows the newly focused item. Prints the median,
 * 99th percentile and maximum, and how many items the grid had built.
 *
 * Needs the built program (ONDEO_BINARY, else build/ondeo). Without a display it runs itself
 * again inside a virtual display and a private desktop bus, as the end-to-end suite does.
 */
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { OndeoApp, ondeoBinary } from "../../tests/e2e/harness/app";

const ITEMS = 300_000;
const VERTICAL_STEPS = 150;
const HORIZONTAL_STEPS = 200;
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

/** Runs in the page: steps with `ondeoKey` and times each one until its frame was painted. */
const STEP_SCRIPT = `
const [key, steps, interval, done] = arguments;
const grid = document.querySelector("[data-tv-region=content] [data-catalog-root]");
const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now());
  channel.port2.postMessage(0);
}));
(async () => {
  const times = [];
  const handler = [];
  let built = 0;
  for (let i = 0; i < steps; i++) {
    const before = document.activeElement;
    const start = performance.now();
    window.ondeoKey(key, "keydown", i === 0 ? 0 : i);
    handler.push(performance.now() - start);
    const end = await painted();
    if (document.activeElement === before) return done({ error: "focus did not move at step " + i });
    times.push(end - start);
    built = Math.max(built, grid.querySelectorAll("[data-catalog-index]").length);
    const wait = interval - (performance.now() - start);
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  }
  window.ondeoKey(key, "keyup", 0);
  done({ times, handler, built, index: Number(document.activeElement.getAttribute("data-catalog-index")) });
})();`;

interface StepRun {
  times: number[];
  /** The key handling alone: from the key event until focus has moved (no painting). */
  handler: number[];
  built: number;
  index: number;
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
  console.log(
    `${label.padEnd(20)} ${String(run.times.length).padStart(4)} steps  to painted: ${figures(run.times)}` +
      `  | key handling: ${figures(run.handler)}  | items built ≤ ${run.built}, ended at ${run.index}`,
  );
}

/** Runs in the page: frames with nothing to redraw, the floor of the figures above. */
const IDLE_FRAMES_SCRIPT = `
const [frames, done] = arguments;
const times = [];
const next = () => {
  const start = performance.now();
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      times.push(performance.now() - start);
      if (times.length < frames) next(); else done(times);
    };
    channel.port2.postMessage(0);
  });
};
next();`;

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
    const down = await app.executeAsync<StepRun>(
      STEP_SCRIPT,
      "ArrowDown",
      VERTICAL_STEPS,
      REPEAT_INTERVAL_MS,
    );
    if (down.error) throw new Error(down.error);
    report("ArrowDown (held)", down);
    const right = await app.executeAsync<StepRun>(
      STEP_SCRIPT,
      "ArrowRight",
      Math.min(HORIZONTAL_STEPS, columns - 1),
      REPEAT_INTERVAL_MS,
    );
    if (right.error) throw new Error(right.error);
    const up = await app.executeAsync<StepRun>(STEP_SCRIPT, "ArrowUp", VERTICAL_STEPS, 0);
    if (up.error) throw new Error(up.error);
    report("ArrowUp (no pause)", up);
    report("all steps", {
      times: [...down.times, ...right.times, ...up.times],
      handler: [...down.handler, ...right.handler, ...up.handler],
      built: Math.max(down.built, right.built, up.built),
      index: up.index,
    });
    const idle = await app.executeAsync<number[]>(IDLE_FRAMES_SCRIPT, 60);
    console.log(
      `${"idle frame".padEnd(20)} ${String(idle.length).padStart(4)} frames to painted: ${figures(idle)}`,
    );
    console.log("goal: median under 16 ms, p99 under 50 ms (to painted)");
  } finally {
    await app.close();
  }
}

await main();
