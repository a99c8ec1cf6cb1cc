import { describe, expect, it } from "vitest";
import { processRequest } from "./process";
import type { SavedRequest, WorkerReply } from "./protocol";
import { CatalogWorkRunner } from "./runWork";
import { bodyChunks, inProcessWorker, memoryStores, sampleFilms } from "./testing/fixtures";

const request: SavedRequest = {
  from: "saved",
  kind: "live",
  raw: JSON.stringify({ kind: "live", categories: [], items: [{ stream_id: 1, name: "Un" }] }),
};

/** A worker double: starts (or fails to), then runs the real processing when asked. */
function fakeWorker(behaviour: "works" | "failsToStart" | "diesAfterReady") {
  const worker = {
    onmessage: null as ((event: { data: WorkerReply }) => void) | null,
    onerror: null as ((event: { preventDefault(): void }) => void) | null,
    terminated: false,
    posted: 0,
    postMessage(message: SavedRequest) {
      worker.posted++;
      if (behaviour === "diesAfterReady") {
        worker.onerror?.({ preventDefault() {} });
        return;
      }
      processRequest(message, (reply) => worker.onmessage?.({ data: reply }));
    },
    terminate() {
      worker.terminated = true;
    },
  };
  queueMicrotask(() => {
    if (behaviour === "failsToStart") worker.onerror?.({ preventDefault() {} });
    else worker.onmessage?.({ data: { ready: true } });
  });
  return worker;
}

describe("catalog work runner", () => {
  it("runs the request in a worker after it reported ready, then ends it", async () => {
    const worker = fakeWorker("works");
    const runner = new CatalogWorkRunner(() => worker as unknown as Worker);
    const outcome = await runner.run(request);
    // Parsed as each slice arrived; on this thread without a worker, left as text to unpack.
    expect(outcome).toMatchObject({ slices: [], items: [{ stream_id: 1, name: "Un" }] });
    expect(worker).toMatchObject({ posted: 1, terminated: true });
    expect(runner.workersGivenUp).toBe(false);
  });

  it("does the work on this thread when the worker fails to start, and gives workers up", async () => {
    let spawned = 0;
    const runner = new CatalogWorkRunner(() => {
      spawned++;
      return fakeWorker("failsToStart") as unknown as Worker;
    });
    const inline = await runner.run(request);
    expect(inline.slices).toHaveLength(1);
    expect(inline.items).toBeUndefined();
    expect(runner.workersGivenUp).toBe(true);
    await runner.run(request);
    expect(spawned).toBe(1);
  });

  it("fails the load when the worker dies after it started", async () => {
    const runner = new CatalogWorkRunner(() => fakeWorker("diesAfterReady") as unknown as Worker);
    await expect(runner.run(request)).rejects.toThrow("Erreur de chargement");
  });

  it("works without any worker facility", async () => {
    const runner = new CatalogWorkRunner(() => null);
    expect((await runner.run(request)).result.changed).toBe(true);
    expect(runner.workersGivenUp).toBe(true);
  });

  it("hands the catalog over before its copy is posted, and ends the worker after", async () => {
    const host = memoryStores();
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const slowHost = (async (url: string, init?: RequestInit) => {
      await held;
      return host.fetchText(url, init);
    }) as typeof fetch;
    const upload = await host.newUpload();
    const worker = inProcessWorker(slowHost) as unknown as { terminated: boolean };
    const runner = new CatalogWorkRunner(() => worker as unknown as Worker);
    const outcome = await runner.run({
      from: "download",
      kind: "movies",
      categories: [],
      chunks: bodyChunks(sampleFilms(10)),
      owner: { username: "bob", password: "hunter2" },
      save: true,
      upload,
    });
    expect(outcome.raw).toBeUndefined();
    expect(worker.terminated).toBe(false);
    release();
    expect(await outcome.uploaded).toBe(true);
    expect(worker.terminated).toBe(true);
    expect(host.uploads.get(upload.token)).toContain('"kind":"movies"');
  });

  it("keeps the copy's text on this thread when no worker runs", async () => {
    const host = memoryStores();
    const outcome = await new CatalogWorkRunner(() => null).run({
      from: "download",
      kind: "live",
      categories: [],
      chunks: bodyChunks([{ stream_id: 1, name: "Un" }]),
      owner: { username: "bob", password: "hunter2" },
      save: true,
      upload: await host.newUpload(),
    });
    expect(outcome.uploaded).toBeUndefined();
    expect(JSON.parse(outcome.raw!).items).toHaveLength(1);
  });
});
