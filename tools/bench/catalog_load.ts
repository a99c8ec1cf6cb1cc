// Catalog pipeline cost on a portal-sized film list, outside the window: the worker's share
// (parse, repair, scrub, hash, grouping, slices) and the interface thread's share (unpacking,
// with its longest step between two yields), each against the bare JSON.parse of the body.
// The figures in the real window (grid shown, long tasks, second start, memory) come from the
// end-to-end run; this one isolates the pipeline.
//   npx tsx tools/bench/catalog_load.ts [films]

import { processRequest } from "../../app/provider/catalog/process";
import type { WorkerReply, WorkResult } from "../../app/provider/catalog/protocol";
import { unpackParcel } from "../../app/provider/catalog/unpack";
import { decodeChunks } from "../../app/provider/xtream/body";
import { XtreamClient } from "../../app/provider/xtream/client";
import { startPortal } from "../portal/server";

const FILMS = Number(process.argv[2] ?? 300_000);

const portal = await startPortal({ films: FILMS, series: 10, channels: 10, port: 0 });
try {
  const client = new XtreamClient(portal.url, "ondeo", "portal");
  const categories = await client.getMovieCategories();
  const fetched = performance.now();
  const chunks = await client.fetchBytes("get_vod_streams", () => {});
  const download = performance.now() - fetched;
  const bytes = chunks.reduce((sum, chunk) => sum + chunk.byteLength, 0);

  let started = performance.now();
  JSON.parse(decodeChunks(chunks));
  const bareParse = performance.now() - started;

  const slices: string[] = [];
  let result: WorkResult | undefined;
  started = performance.now();
  processRequest(
    {
      from: "download",
      kind: "movies",
      categories,
      chunks,
      owner: { username: "ondeo", password: "portal" },
      save: true,
    },
    (reply: WorkerReply) => {
      if ("part" in reply) slices.push(reply.part);
      else if ("ok" in reply && reply.ok) result = reply.done;
    },
  );
  const worker = performance.now() - started;
  if (!result?.changed) throw new Error("no parcel");

  let longest = 0;
  let stepStart = performance.now();
  started = stepStart;
  const unpacked = await unpackParcel({ ...result.head, slices }, async () => {
    const now = performance.now();
    longest = Math.max(longest, now - stepStart);
    await new Promise((resolve) => setImmediate(resolve));
    stepStart = performance.now();
  });
  longest = Math.max(longest, performance.now() - stepStart);
  const unpack = performance.now() - started;

  const ms = (value: number) => `${Math.round(value)} ms`;
  const ratio = (value: number) => `${(value / bareParse).toFixed(2)}×`;
  console.log(
    `films: ${unpacked.items.length.toLocaleString("en")}, body ${(bytes / 1048576).toFixed(1)} MiB, download ${ms(download)}`,
  );
  console.log(`bare JSON.parse:            ${ms(bareParse)}`);
  console.log(`worker processing:          ${ms(worker)} (${ratio(worker)})`);
  console.log(`interface unpacking:        ${ms(unpack)} (${ratio(unpack)})`);
  console.log(`worker + unpacking:         ${ms(worker + unpack)} (${ratio(worker + unpack)})`);
  console.log(`longest interface step:     ${ms(longest)}`);
} finally {
  await portal.close();
}
