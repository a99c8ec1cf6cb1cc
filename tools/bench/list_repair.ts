// List repair speed on portal-sized lists: 300,000 films and 40,000 series downloaded from the
// test portal, repaired as the client repairs them. Prints items per second.
//   npx tsx tools/bench/list_repair.ts [films] [series]

import { decodeChunks } from "../../app/provider/xtream/body";
import { XtreamClient } from "../../app/provider/xtream/client";
import { normaliseSeriesList, repairStreams } from "../../app/provider/xtream/listRepair";
import { startPortal } from "../portal/server";

const FILMS = Number(process.argv[2] ?? 300_000);
const SERIES = Number(process.argv[3] ?? 40_000);
const RUNS = 5;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Times `repair` on a fresh copy of the list each run, since repairs work in place. */
function measure(label: string, body: string, repair: (list: unknown[]) => unknown[]): void {
  const times: number[] = [];
  let kept = 0;
  for (let run = 0; run <= RUNS; run++) {
    const list = JSON.parse(body) as unknown[];
    const started = performance.now();
    kept = repair(list).length;
    if (run > 0) times.push(performance.now() - started); // the first run warms up
  }
  const ms = median(times);
  const rate = Math.round((kept / ms) * 1000).toLocaleString("en");
  console.log(
    `  ${label.padEnd(18)} ${kept.toLocaleString("en").padStart(9)} items  ${ms.toFixed(1).padStart(7)} ms  ${rate.padStart(12)} items/s`,
  );
}

async function main(): Promise<void> {
  const portal = await startPortal({ films: FILMS, series: SERIES, channels: 100 });
  try {
    const client = new XtreamClient(portal.url, portal.options.username, portal.options.password);
    await portal.warm({ media: false });
    const started = performance.now();
    const films = decodeChunks(await client.fetchBytes("get_vod_streams", () => {}));
    const series = decodeChunks(await client.fetchBytes("get_series", () => {}));
    const fetchMs = performance.now() - started;
    console.log(
      `List repair, median of ${RUNS} runs (download from the portal: ${(fetchMs / 1000).toFixed(1)} s, ${((films.length + series.length) / 1e6).toFixed(0)} MB)`,
    );
    measure("films", films, (list) => repairStreams(list));
    measure("series", series, (list) => normaliseSeriesList(list));
  } finally {
    await portal.close();
  }
}

void main();
