/**
 * Throughput of a large response body from a loopback server into the page:
 * the host's HTTP client (body streamed from the application's origin, and
 * chunk by chunk over the bridge) against the web view's own fetch of the same
 * bytes (the server sends CORS headers for that one). Prints MB/s and ratios.
 *
 * Usage (needs a built program and a display, like the end-to-end suite):
 *   xvfb-run -a dbus-run-session -- npx tsx tools/bench/http_throughput.ts [build/ondeo] [MB]
 */
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { resolve } from "node:path";

process.env.ONDEO_BINARY ??= resolve(process.argv[2] ?? "build/ondeo");
process.env.LIBGL_ALWAYS_SOFTWARE ??= "1";
process.env.WEBKIT_DISABLE_DMABUF_RENDERER ??= "1";
const megabytes = Number(process.argv[3] ?? 100);
const size = megabytes * 1024 * 1024;

const block = Buffer.alloc(1024 * 1024, 0x5a);
const server = createServer((_req, res) => {
  res.writeHead(200, {
    "content-type": "application/octet-stream",
    "content-length": String(size),
    "access-control-allow-origin": "*",
  });
  let sent = 0;
  const pump = () => {
    while (sent < size) {
      const piece = block.subarray(0, Math.min(block.length, size - sent));
      sent += piece.length;
      if (!res.write(piece)) return void res.once("drain", pump);
    }
    res.end();
  };
  pump();
});

/** Runs in the page: one bridge call, as app/host/bridge.ts makes it. */
const CALL = `
window.__call = (cmd, args) => new Promise((resolve, reject) => {
  const id = String(Math.floor(Math.random() * 1e9) + 1);
  const onReply = (event) => {
    if (typeof event.detail !== "string" || !event.detail.startsWith(id + "\\n")) return;
    document.removeEventListener("ondeo:reply", onReply);
    const reply = JSON.parse(event.detail.slice(id.length + 1));
    reply.ok ? resolve(reply.value) : reject(new Error(reply.error));
  };
  document.addEventListener("ondeo:reply", onReply);
  document.dispatchEvent(new CustomEvent("ondeo:request", { detail: id + "\\n" + JSON.stringify({ cmd, args }) }));
});
window.__drain = async (response) => {
  const reader = response.body.getReader();
  let total = 0;
  for (;;) { const { done, value } = await reader.read(); if (done) return total; total += value.length; }
};
`;

const MODES: Record<string, string> = {
  // The web view's own network stack, cross-origin with CORS.
  webview: `const [url, done] = arguments; const t0 = performance.now();
    fetch(url).then(__drain).then((n) => done({ n, ms: performance.now() - t0 }), (e) => done({ error: String(e) }));`,
  // The host's client, body streamed from the application's origin (what app/host/http.ts does).
  host: `const [url, done] = arguments; const t0 = performance.now();
    (async () => {
      const rid = await __call("http.fetch", { url, connectTimeout: 15000 });
      const head = await __call("http.fetch_send", { rid });
      const n = await __drain(await fetch(head.bodyPath));
      return { n, ms: performance.now() - t0 };
    })().then(done, (e) => done({ error: String(e) }));`,
  // The host's client, body read chunk by chunk over the bridge (the fallback).
  bridge: `const [url, done] = arguments; const t0 = performance.now();
    (async () => {
      const rid = await __call("http.fetch", { url, connectTimeout: 15000 });
      await __call("http.fetch_send", { rid });
      let n = 0;
      for (;;) { const chunk = await __call("http.fetch_read_body", { rid }); if (chunk === null) break; n += atob(chunk).length; }
      return { n, ms: performance.now() - t0 };
    })().then(done, (e) => done({ error: String(e) }));`,
};

async function main() {
  const { OndeoApp } = await import("../../tests/e2e/harness/app");
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/body`;
  const app = await OndeoApp.start();
  try {
    await app.execute(CALL);
    const best: Record<string, number> = {};
    for (let round = 0; round < 3; round++) {
      for (const [mode, script] of Object.entries(MODES)) {
        if (mode === "bridge" && round > 0) continue; // slow; one round is enough
        const r = await app.executeAsync<{ n?: number; ms?: number; error?: string }>(script, url);
        if (r.error || r.n !== size) throw new Error(`${mode}: ${r.error ?? `got ${r.n} bytes`}`);
        const rate = megabytes / (r.ms! / 1000);
        best[mode] = Math.max(best[mode] ?? 0, rate);
        console.log(
          `${mode.padEnd(8)} round ${round + 1}: ${r.ms!.toFixed(0)} ms, ${rate.toFixed(1)} MB/s`,
        );
      }
    }
    console.log(`\n${megabytes} MB body, best of rounds:`);
    for (const [mode, rate] of Object.entries(best)) {
      console.log(
        `  ${mode.padEnd(8)} ${rate.toFixed(1)} MB/s  (${(rate / best.webview).toFixed(2)} of the web view's fetch)`,
      );
    }
  } finally {
    await app.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
