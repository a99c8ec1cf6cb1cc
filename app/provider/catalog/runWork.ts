// Runs one catalog request in a fresh background worker, or on the interface thread when the
// platform has no workers or they fail to start. Once given up, workers are not tried again
// until the program restarts.
import { abortError } from "../xtream/errors";
import { processRequest } from "./process";
import { LOAD_ERROR, type WorkRequest, type WorkResult, type WorkerReply } from "./protocol";

export interface WorkOutcome {
  result: WorkResult;
  /** The item slices, in order (changed catalogs only)... */
  slices: string[];
  /** ...or, from a worker, the items themselves, parsed slice by slice as they arrived. */
  items?: unknown[];
  /** The scrubbed text to save, when a copy was asked for and the catalog changed. */
  raw?: string;
  /**
   * Instead of `raw`, when the request had an upload and the catalog changed: settles once the
   * worker posted the text, true when the host took it.
   */
  uploaded?: Promise<boolean>;
}

/** Makes a worker, or null when the platform has none. */
export type SpawnWorker = () => Worker | null;

class Collector {
  slices: string[] = [];
  /**
   * Set when each slice is parsed on arrival: one slice per message, so the interface parses
   * while the worker still works out the groups, and the event loop runs between slices.
   */
  items: unknown[] | undefined;
  raw: string | undefined;

  constructor(parseOnArrival: boolean) {
    if (parseOnArrival) this.items = [];
  }

  /** Returns the outcome once the final reply is in. */
  take(reply: WorkerReply): WorkOutcome | Error | undefined {
    if ("uploaded" in reply) return undefined; // after the outcome; see `#runInWorker`
    if ("part" in reply) this.#addSlice(reply.part);
    // Joined lazily by the engine: the pieces are copied once, when the text is written.
    else if ("raw" in reply) this.raw = (this.raw ?? "") + reply.raw;
    else if ("ok" in reply) {
      if (!reply.ok) return new Error(reply.error);
      const outcome: WorkOutcome = { result: reply.done, slices: this.slices };
      if (this.items) outcome.items = this.items;
      if (this.raw !== undefined) outcome.raw = this.raw;
      return outcome;
    }
    return undefined;
  }

  #addSlice(part: string): void {
    if (!this.items) {
      this.slices.push(part);
      return;
    }
    const items = JSON.parse(part) as unknown[];
    for (let i = 0; i < items.length; i++) this.items.push(items[i]);
  }
}

/**
 * On the interface thread, a new copy comes back as `raw` text, never posted from here (the
 * interface saves it over the bridge, as it does everything without a worker).
 */
async function runInline(request: WorkRequest): Promise<WorkOutcome> {
  // Kept as text: unpacking parses the slices with pauses, as this thread did all else at once.
  const collector = new Collector(false);
  let final: WorkOutcome | Error | undefined;
  const local: WorkRequest =
    request.from === "download" && request.upload
      ? { ...request, upload: undefined, save: true }
      : request;
  await processRequest(local, (reply) => {
    final = collector.take(reply) ?? final;
  });
  if (final instanceof Error) throw final;
  if (!final) throw new Error(LOAD_ERROR);
  return final;
}

function hasUpload(request: WorkRequest): boolean {
  return request.from === "download" && request.upload !== undefined;
}

/** The byte buffers a request can hand over, each once. */
function transferList(request: WorkRequest): Transferable[] {
  if (request.from !== "download") return [];
  const buffers = new Set<ArrayBuffer>();
  for (const chunk of request.chunks)
    if (chunk.buffer instanceof ArrayBuffer) buffers.add(chunk.buffer);
  return [...buffers];
}

function postRequest(worker: Worker, request: WorkRequest): void {
  try {
    worker.postMessage(request, transferList(request));
  } catch {
    worker.postMessage(request); // transfer refused: the buffers are copied instead
  }
}

export class CatalogWorkRunner {
  #givenUp = false;
  readonly #spawn: SpawnWorker;

  constructor(spawn: SpawnWorker) {
    this.#spawn = spawn;
  }

  get workersGivenUp(): boolean {
    return this.#givenUp;
  }

  run(request: WorkRequest, signal?: AbortSignal): Promise<WorkOutcome> {
    if (signal?.aborted) return Promise.reject(abortError());
    let worker: Worker | null = null;
    if (!this.#givenUp) {
      try {
        worker = this.#spawn();
      } catch {
        worker = null;
      }
      if (!worker) this.#givenUp = true;
    }
    if (!worker) return runInline(request);
    return this.#runInWorker(worker, request, signal);
  }

  #runInWorker(worker: Worker, request: WorkRequest, signal?: AbortSignal): Promise<WorkOutcome> {
    return new Promise<WorkOutcome>((resolve, reject) => {
      const collector = new Collector(true);
      let ready = false;
      // Once the outcome is out, a worker still posting the text settles only this.
      let settleUpload: ((taken: boolean) => void) | null = null;
      const finish = () => {
        worker.terminate();
        signal?.removeEventListener("abort", onAbort);
        settleUpload?.(false);
      };
      const onAbort = () => {
        finish();
        reject(abortError());
      };
      signal?.addEventListener("abort", onAbort, { once: true });
      worker.onmessage = (event: MessageEvent<WorkerReply>) => {
        const reply = event.data;
        if ("ready" in reply) {
          // Posted only now: the byte buffers stay here until the worker surely runs, so that
          // a worker that fails to start leaves them intact for the work on this thread.
          ready = true;
          postRequest(worker, request);
          return;
        }
        if ("uploaded" in reply) {
          settleUpload?.(reply.uploaded);
          settleUpload = null;
          finish();
          return;
        }
        const final = collector.take(reply);
        if (final === undefined) return;
        if (!(final instanceof Error) && final.result.changed && hasUpload(request)) {
          final.uploaded = new Promise<boolean>((settle) => (settleUpload = settle));
          resolve(final);
          return; // the worker goes once it has posted the text
        }
        finish();
        if (final instanceof Error) reject(final);
        else resolve(final);
      };
      worker.onerror = (event) => {
        event.preventDefault?.();
        finish();
        if (ready) {
          reject(new Error(LOAD_ERROR));
          return;
        }
        // The worker never started: do the work here and stop trying workers.
        this.#givenUp = true;
        runInline(request).then(resolve, reject);
      };
    });
  }
}
