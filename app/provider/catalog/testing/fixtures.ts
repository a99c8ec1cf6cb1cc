// Small catalogs and an in-memory store for the catalog pipeline's tests.
import type { StoreFile, TextUpload } from "../../../host/store";
import { processRequest, type FetchText } from "../process";
import type { WorkRequest, WorkerReply } from "../protocol";
import type { Category, Movie } from "../../types";

export const filmCategories: Category[] = [
  { category_id: "1", category_name: "FR | FILMS" },
  { category_id: "2", category_name: "VOSTFR" },
];

/** Films in several versions of a few works, with the odd values portals send. */
export function sampleFilms(count = 7000): Record<string, unknown>[] {
  const titles = ["Le Voyage", "Nuit Bleue 4K", "Orbite HDR", "La Route (2019)", "Signal VOSTFR"];
  return Array.from({ length: count }, (_, index) => ({
    num: index + 1,
    name: `${titles[index % titles.length]} ${index % 3 === 0 ? "FHD" : ""}`.trim(),
    stream_id: 1_000_000 + index,
    category_id: index % 2 === 0 ? 1 : "2",
    year: index % 4 === 0 ? "2021" : undefined,
    tmdb: index % 10 === 0 ? 4242 : undefined,
    stream_icon: `http://portal.test/images/poster/${index}.svg`,
  }));
}

export function bodyChunks(value: unknown, pieces = 3): Uint8Array[] {
  const bytes = new TextEncoder().encode(JSON.stringify(value));
  const size = Math.ceil(bytes.length / pieces);
  const chunks: Uint8Array[] = [];
  for (let start = 0; start < bytes.length; start += size)
    chunks.push(bytes.slice(start, start + size));
  return chunks;
}

export type Movies = Movie[];

/**
 * Store files kept in memory across opens, as the host keeps them on disk. Texts are read from
 * `data:` addresses; uploads are posted through `fetchText`, as a worker posts them to the host.
 */
export function memoryStores() {
  const files = new Map<string, Map<string, unknown>>();
  const saves: string[] = [];
  const uploads = new Map<string, string | undefined>();
  const posted: string[] = [];
  let nextUpload = 1;
  const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;
  const open = async (name: string): Promise<StoreFile> => {
    const saved = files.get(name) ?? new Map<string, unknown>();
    const entries = new Map(saved);
    return {
      name,
      damaged: null,
      get: async <T>(key: string) => (entries.has(key) ? copy(entries.get(key) as T) : undefined),
      set: async (key, value) => void entries.set(key, copy(value)),
      readText: async (key, field) => {
        const entry = entries.get(key) as Record<string, unknown> | undefined;
        if (typeof entry !== "object" || entry === null || typeof entry[field] !== "string")
          return null;
        const { [field]: text, ...fields } = entry;
        const url = `data:text/plain;charset=utf-8,${encodeURIComponent(text as string)}`;
        return { url, fields: copy(fields) };
      },
      setWithText: async (key, fields, field, upload) => {
        const text = uploads.get(upload.token);
        uploads.delete(upload.token);
        if (text === undefined) throw new Error("Unknown or already used text upload");
        entries.set(key, { ...copy(fields), [field]: text });
      },
      delete: async (key) => entries.delete(key),
      keys: async () => [...entries.keys()],
      length: async () => entries.size,
      clear: async () => entries.clear(),
      save: async () => {
        files.set(name, new Map(entries));
        saves.push(name);
      },
      close: async () => {},
    };
  };
  const newUpload = async (): Promise<TextUpload> => {
    const token = `t${nextUpload++}`;
    uploads.set(token, undefined);
    return { url: `ondeo://app/__store/${token}`, token };
  };
  /** The host's side of a POST to an upload address; other addresses are fetched as usual. */
  const fetchText = (async (url: string | URL | Request, init?: RequestInit) => {
    if (init?.method !== "POST") return fetch(url, init);
    const token = String(url).slice(String(url).lastIndexOf("/") + 1);
    if (!uploads.has(token) || uploads.get(token) !== undefined)
      return new Response("No such upload", { status: 404 });
    uploads.set(token, init.body as string);
    posted.push(token);
    return new Response("");
  }) as typeof fetch;
  return { files, saves, open, newUpload, fetchText, uploads, posted };
}

/** A worker double that runs the real processing in this thread, replies arriving in order. */
export function inProcessWorker(fetchText: FetchText): Worker {
  const worker = {
    onmessage: null as ((event: { data: WorkerReply }) => void) | null,
    onerror: null,
    terminated: false,
    postMessage(message: WorkRequest) {
      void processRequest(message, (reply) => worker.onmessage?.({ data: reply }), fetchText);
    },
    terminate() {
      worker.terminated = true;
    },
  };
  queueMicrotask(() => worker.onmessage?.({ data: { ready: true } }));
  return worker as unknown as Worker;
}
