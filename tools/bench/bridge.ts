/**
 * Command bridge figures against the real window: round-trip time of a small
 * command (sequential calls, timed inside the page) and throughput of a large
 * reply (a 16 MB value read back from a store file). Prints the figures.
 *
 * Usage (needs a built program and a display, like the end-to-end suite):
 *   xvfb-run -a dbus-run-session -- npx tsx tools/bench/bridge.ts [build/ondeo] [MB]
 */
import { resolve } from "node:path";

process.env.ONDEO_BINARY ??= resolve(process.argv[2] ?? "build/ondeo");
process.env.LIBGL_ALWAYS_SOFTWARE ??= "1";
process.env.WEBKIT_DISABLE_DMABUF_RENDERER ??= "1";
const megabytes = Number(process.argv[3] ?? 16);

/** Runs in the page: timed bridge calls, made as app/host/bridge.ts makes them. */
const PAGE_BENCH = `
const [calls, done] = arguments;
let next = 1;
const call = (cmd, args) => new Promise((resolve) => {
  const id = String(next++);
  const onReply = (event) => {
    if (!event.detail.startsWith(id + "\\n")) return;
    document.removeEventListener("ondeo:reply", onReply);
    resolve(JSON.parse(event.detail.slice(id.length + 1)));
  };
  document.addEventListener("ondeo:reply", onReply);
  document.dispatchEvent(new CustomEvent("ondeo:request", { detail: id + "\\n" + JSON.stringify({ cmd, args }) }));
});
(async () => {
  const results = [];
  for (const { cmd, args, repeat } of calls) {
    const times = [];
    let reply;
    for (let i = 0; i < repeat; i++) {
      const start = performance.now();
      reply = await call(cmd, args);
      times.push(performance.now() - start);
    }
    results.push({ cmd, times, ok: reply.ok, error: reply.error, size: JSON.stringify(reply.value ?? null).length });
  }
  done(results);
})();
`;

interface Timed {
  cmd: string;
  times: number[];
  ok: boolean;
  error?: string;
  size: number;
}

const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

async function main() {
  const { OndeoApp } = await import("../../tests/e2e/harness/app");
  const app = await OndeoApp.start();
  try {
    await app.session.setTimeouts(600_000);
    const [small] = await app.executeAsync<Timed[]>(PAGE_BENCH, [
      { cmd: "app.version", args: {}, repeat: 2000 },
    ]);
    console.log(
      `bridge round trip (app.version, ${small.times.length} calls): mean ${(small.times.reduce((a, b) => a + b, 0) / small.times.length).toFixed(3)} ms,` +
        ` median ${percentile(small.times, 50).toFixed(3)} ms,` +
        ` p95 ${percentile(small.times, 95).toFixed(3)} ms, max ${Math.max(...small.times).toFixed(3)} ms`,
    );

    const store = await app.invoke<number>("store.load", { path: "bench-bridge.json" });
    if (!store.ok) {
      console.log(`large reply: skipped (${store.error})`);
      return;
    }
    const rid = store.value;
    const setValue = await app.executeAsync<Timed[]>(
      `const [rid, mb, done] = arguments;
       const run = new Function("calls", "done", ${JSON.stringify(PAGE_BENCH.replace("const [calls, done] = arguments;", ""))});
       run([{ cmd: "store.set", args: { rid, key: "big", value: "x".repeat(mb * 1024 * 1024) }, repeat: 1 }], done);`,
      rid,
      megabytes,
    );
    if (!setValue[0].ok) throw new Error(`store.set: ${setValue[0].error}`);
    const [large] = await app.executeAsync<Timed[]>(PAGE_BENCH, [
      { cmd: "store.get", args: { rid, key: "big" }, repeat: 10 },
    ]);
    if (!large.ok) throw new Error(`store.get: ${large.error}`);
    const median = percentile(large.times, 50);
    console.log(
      `large reply (store.get, ${(large.size / 1e6).toFixed(1)} MB, ${large.times.length} calls): median ${median.toFixed(1)} ms,` +
        ` ${(large.size / 1e6 / (median / 1000)).toFixed(1)} MB/s; request of the same size ${setValue[0].times[0].toFixed(1)} ms`,
    );
  } finally {
    await app.close();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
