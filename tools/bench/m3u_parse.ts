// M3U parsing speed: our parser beside two npm parsers on the same 100,000-channel text,
// and JSON.parse on a JSON text of the same size as the yardstick.
//   npx tsx tools/bench/m3u_parse.ts [channels]

import { parseM3U } from "@iptv/playlist";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import iptvPlaylistParser from "iptv-playlist-parser";
import { parsePlaylist } from "../../app/provider/m3u/parse";

const SHARED = join(process.cwd(), "../shared/data/m3u");
const WANTED = Number(process.argv[2] ?? 100_000);
const RUNS = 5;

/** The entries (an #EXTINF line, its directives and its address) of the shared playlists. */
function sharedEntries(): string[] {
  const entries: string[] = [];
  for (const file of readdirSync(SHARED)
    .filter((name) => /\.m3u8?$/.test(name))
    .sort()) {
    let entry: string[] | undefined;
    for (const line of readFileSync(join(SHARED, file), "utf8").split(/\r?\n/)) {
      if (line.startsWith("#EXTINF:")) entry = [line];
      else if (entry && line.startsWith("#")) entry.push(line);
      else if (entry && line.trim() !== "") {
        entry.push(line);
        entries.push(entry.join("\n"));
        entry = undefined;
      }
    }
  }
  return entries;
}

function buildPlaylist(entries: string[], channels: number): string {
  const parts = ["#EXTM3U"];
  for (let i = 0; i < channels; i++) parts.push(entries[i % entries.length]);
  return parts.join("\n") + "\n";
}

/** A JSON list of channel records cut to about `bytes` characters. */
function jsonOfSize(sample: unknown[], bytes: number): string {
  const items: string[] = [];
  let length = 2;
  for (let i = 0; length < bytes; i++) {
    const item = JSON.stringify(sample[i % sample.length]);
    items.push(item);
    length += item.length + 1;
  }
  return `[${items.join(",")}]`;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(run: () => unknown): { ms: number; result: unknown } {
  let result: unknown;
  result = run(); // warm-up
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    result = run();
    times.push(performance.now() - started);
  }
  return { ms: median(times), result };
}

function main(): void {
  if (!existsSync(SHARED)) {
    console.log(
      `Shared playlists not found at ${SHARED}; run from the repository root with shared/ beside it.`,
    );
    return;
  }
  const text = buildPlaylist(sharedEntries(), WANTED);
  const ours = parsePlaylist(text);
  const json = jsonOfSize(ours.channels, text.length);
  console.log(
    `M3U parse: ${WANTED.toLocaleString("en")} channels, ${(text.length / 1e6).toFixed(1)} MB of text, median of ${RUNS} runs`,
  );

  const rows: Array<[string, () => unknown, (result: unknown) => number]> = [
    [
      "ondeo parsePlaylist",
      () => parsePlaylist(text),
      (r) => (r as ReturnType<typeof parsePlaylist>).channels.length,
    ],
    [
      "@iptv/playlist parseM3U",
      () => parseM3U(text),
      (r) => (r as ReturnType<typeof parseM3U>).channels.length,
    ],
    [
      "iptv-playlist-parser",
      () => iptvPlaylistParser.parse(text),
      (r) => (r as { items: unknown[] }).items.length,
    ],
    [
      `JSON.parse (${(json.length / 1e6).toFixed(1)} MB)`,
      () => JSON.parse(json),
      (r) => (r as unknown[]).length,
    ],
  ];
  const results = rows.map(([name, run, count]) => {
    const { ms, result } = time(run);
    return { name, ms, items: count(result) };
  });
  const jsonMs = results[results.length - 1].ms;
  for (const { name, ms, items } of results) {
    const rate = Math.round((items / ms) * 1000).toLocaleString("en");
    console.log(
      `  ${name.padEnd(30)} ${ms.toFixed(1).padStart(8)} ms  ${String(items).padStart(7)} items  ${rate.padStart(11)} items/s  ${(ms / jsonMs).toFixed(2)}× JSON.parse`,
    );
  }
  const [mine, a, b] = results;
  console.log(
    `  goal: faster than both (${mine.ms < a.ms && mine.ms < b.ms ? "met" : "NOT met"}), within 3× JSON.parse (${mine.ms <= 3 * jsonMs ? "met" : "NOT met"})`,
  );
}

main();
