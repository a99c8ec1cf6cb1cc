import { describe, expect, it } from "vitest";
import {
  fetchStoredText,
  isValidStoreName,
  localStorageEntry,
  postText,
  storeOpener,
  textUpload,
} from "./store";
import type { EntryStorage, StoreBridge } from "./store";

function gunzip(body: Blob): Promise<string> {
  return new Response(body.stream().pipeThrough(new DecompressionStream("gzip"))).text();
}

/** A host that keeps stores the way the native one does, including damaged files. */
function fakeHost(files: Record<string, Record<string, unknown> | "damaged"> = {}) {
  const open = new Map<number, { name: string; entries: Map<string, unknown> }>();
  const calls: string[] = [];
  // Texts behind read addresses and posted uploads, as the host's text route keeps them.
  const texts = new Map<string, string | undefined>();
  let next = 1;
  let nextToken = 1;
  const bridge: StoreBridge = {
    async invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
      calls.push(command);
      const rid = args.rid as number;
      const store = open.get(rid);
      if (command === "store.text_upload") {
        const token = `u${nextToken++}`;
        texts.set(token, undefined);
        return { url: `ondeo://app/__store/${token}`, token } as T;
      }
      if (command === "store.load") {
        const file = files[args.path as string];
        const entries = new Map(Object.entries(file === "damaged" || !file ? {} : file));
        open.set(next, { name: args.path as string, entries });
        return next++ as T;
      }
      if (!store) throw new Error(`Invalid store handle ${rid}`);
      const key = args.key as string;
      const answers: Record<string, () => unknown> = {
        "store.damage": () =>
          files[store.name] === "damaged"
            ? { problem: "expected an object at byte 0", movedTo: "x.damaged-1Z" }
            : null,
        "store.get": () =>
          store.entries.has(key) ? [store.entries.get(key), true] : [null, false],
        "store.set": () => void store.entries.set(key, args.value),
        "store.text_read": () => {
          const entry = store.entries.get(key) as Record<string, unknown> | undefined;
          const field = args.field as string;
          if (typeof entry !== "object" || typeof entry?.[field] !== "string") return null;
          const { [field]: text, ...fields } = entry;
          const token = `r${nextToken++}`;
          texts.set(token, text as string);
          return { url: `ondeo://app/__store/${token}`, fields };
        },
        "store.set_with_text": () => {
          const text = texts.get(args.token as string);
          texts.delete(args.token as string);
          if (text === undefined) throw new Error("Unknown or already used text upload");
          const fields = args.fields as Record<string, unknown>;
          store.entries.set(key, { ...fields, [args.field as string]: text });
        },
        "store.delete": () => store.entries.delete(key),
        "store.keys": () => [...store.entries.keys()],
        "store.length": () => store.entries.size,
        "store.clear": () => store.entries.clear(),
        "store.save": () => void (files[store.name] = Object.fromEntries(store.entries)),
        "resources.close": () => void open.delete(rid),
      };
      return (answers[command]?.() ?? null) as T;
    },
  };
  // Pieces of uploads posted with "more", joined until the last one comes.
  const pieces = new Map<string, string>();
  /** The host's answer to a GET or POST of a text address; "?gzip" bodies are gzip. */
  const fetchText = (async (url: string, init?: RequestInit) => {
    const [token, query] = url.slice(url.lastIndexOf("/") + 1).split("?");
    const words = (query ?? "").split("&");
    const gzip = words.includes("gzip");
    const known = texts.has(token);
    const text = texts.get(token);
    if (init?.method === "POST" && known && text === undefined) {
      const body = new Response(init.body as BodyInit);
      const piece = await (gzip ? gunzip(await body.blob()) : body.text());
      const joined = (pieces.get(token) ?? "") + piece;
      pieces.delete(token);
      if (words.includes("more")) pieces.set(token, joined);
      else texts.set(token, joined);
      return new Response("");
    }
    if (!init?.method && text !== undefined && token.startsWith("r")) {
      texts.delete(token);
      const packed = new Blob([text]).stream().pipeThrough(new CompressionStream("gzip"));
      return new Response(gzip ? packed : text);
    }
    return new Response("No such text", { status: 404 });
  }) as typeof fetch;
  return { bridge, files, calls, fetchText };
}

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const storage: EntryStorage = {
    getItem: (k) => items.get(k) ?? null,
    setItem: (k, v) => void items.set(k, v),
    removeItem: (k) => void items.delete(k),
  };
  return { storage, items };
}

describe("store files in the host", () => {
  it("opens, changes, saves, closes and reopens a file", async () => {
    const host = fakeHost();
    const open = storeOpener({ bridge: host.bridge });
    const store = await open("ondeo-search.bin");
    expect(store.damaged).toBeNull();
    expect(await store.get("recent")).toBeUndefined();
    await store.set("recent", ["news", "sport"]);
    expect(await store.get("recent")).toEqual(["news", "sport"]);
    expect(await store.keys()).toEqual(["recent"]);
    expect(await store.delete("missing")).toBe(false);
    await store.save();
    await store.close();
    await expect(store.get("recent")).rejects.toThrow("Invalid store handle");
    const again = await open("ondeo-search.bin");
    expect(await again.get("recent")).toEqual(["news", "sport"]);
    expect(host.calls[0]).toBe("store.load");
  });

  it("reports a damaged file so that the caller can refuse to overwrite it", async () => {
    const open = storeOpener({ bridge: fakeHost({ "ondeo-state.bin": "damaged" }).bridge });
    const store = await open("ondeo-state.bin");
    expect(store.damaged).toEqual({
      problem: "expected an object at byte 0",
      movedTo: "x.damaged-1Z",
    });
    expect(await store.length()).toBe(0);
  });

  it("moves a large text around the bridge: read once by address, set from an upload", async () => {
    const host = fakeHost({
      "catalog-1-movies.json": { catalog: { version: 1, owner: "ab", savedAt: 5, data: "[1]" } },
    });
    const store = await storeOpener({ bridge: host.bridge })("catalog-1-movies.json");
    expect(await store.readText("catalog", "version")).toBeNull(); // not text
    expect(await store.readText("missing", "data")).toBeNull();
    const read = (await store.readText("catalog", "data"))!;
    expect(read.fields).toEqual({ version: 1, owner: "ab", savedAt: 5 });
    expect(await (await host.fetchText(read.url)).text()).toBe("[1]");
    expect((await host.fetchText(read.url)).status).toBe(404); // used up

    const upload = await textUpload(host.bridge);
    await postText(upload, '["é"]', { fetchText: host.fetchText });
    await expect(postText(upload, "again", { fetchText: host.fetchText })).rejects.toThrow(
      "No such text",
    );
    await store.setWithText("catalog", { version: 1, owner: "ab", savedAt: 9 }, "data", upload);
    await expect(store.setWithText("catalog", {}, "data", upload)).rejects.toThrow("already used");
    await store.save();
    expect(host.files["catalog-1-movies.json"]).toEqual({
      catalog: { version: 1, owner: "ab", savedAt: 9, data: '["é"]' },
    });
  });

  it("posts a long text in pieces that the host joins, plain or gzip-compressed", async () => {
    const host = fakeHost();
    const posted: string[] = [];
    const fetchText = ((url: string, init?: RequestInit) => {
      posted.push(new URL(url).search);
      return host.fetchText(url, init);
    }) as typeof fetch;
    // A piece boundary falls inside the emoji's two units: the piece ends before it.
    const text = '["Amélie 🎬 un","deux"]';
    const store = await storeOpener({ bridge: host.bridge })("catalog-1-movies.json");
    for (const gzip of [false, true]) {
      posted.length = 0;
      const upload = await textUpload(host.bridge);
      await postText(upload, text, { fetchText, gzip, pieceChars: 11 });
      expect(posted).toEqual([
        ...Array(2).fill(gzip ? "?gzip&more" : "?more"),
        gzip ? "?gzip" : "",
      ]);
      await store.setWithText("catalog", { version: 1 }, "data", upload);
      const read = (await store.readText("catalog", "data"))!;
      expect(await fetchStoredText(read.url, { fetchText: host.fetchText })).toBe(text);
    }
  });

  it("moves texts gzip-compressed when asked, and plain to addresses that take no query", async () => {
    const host = fakeHost();
    const moves = { fetchText: host.fetchText, gzip: true };
    const text = JSON.stringify({ items: Array.from({ length: 500 }, (_, i) => `Amélie ${i} 🎬`) });
    const upload = await textUpload(host.bridge);
    await postText(upload, text, moves);
    const store = await storeOpener({ bridge: host.bridge })("catalog-1-movies.json");
    await store.setWithText("catalog", { version: 1 }, "data", upload);
    const read = (await store.readText("catalog", "data"))!;
    expect(await fetchStoredText(read.url, moves)).toBe(text);
    await expect(fetchStoredText(read.url, moves)).rejects.toThrow("No such text"); // used up

    const local = (await storeOpener({ bridge: null })("catalog-2-movies.json"))!;
    const memory = await textUpload(null);
    await postText(memory, text, moves);
    await local.setWithText("catalog", {}, "data", memory);
    const blob = (await local.readText("catalog", "data"))!;
    expect(await fetchStoredText(blob.url, { gzip: true })).toBe(text);
  });

  it("refuses names that could leave the data directory before asking the host", async () => {
    const host = fakeHost();
    const open = storeOpener({ bridge: host.bridge });
    for (const name of ["../x", "/etc/passwd", "a/b", "..", "", "é.bin"]) {
      expect(isValidStoreName(name)).toBe(false);
      await expect(open(name)).rejects.toThrow("Invalid store name");
    }
    expect(host.calls).toEqual([]);
    expect(isValidStoreName("catalog-12-live.json")).toBe(true);
  });
});

describe("store files outside the host", () => {
  it("keeps a memory-only store for the page's lifetime, shared by name", async () => {
    const open = storeOpener({ bridge: null });
    const first = await open("ondeo-state.bin");
    await first.set("state", { a: 1 });
    const second = await open("ondeo-state.bin");
    expect(await second.get("state")).toEqual({ a: 1 });
    const value = (await second.get<{ a: number }>("state"))!;
    value.a = 2; // callers hold copies
    expect(await first.get("state")).toEqual({ a: 1 });
    await first.close();
    await expect(first.keys()).rejects.toThrow("closed");
    expect(await (await open("ondeo-state.bin")).length()).toBe(0);
  });

  it("keeps one key in one local-storage entry as JSON text, written on save", async () => {
    const { storage, items } = memoryStorage({ "ondeo-seasons": '{"12":"2024-05-01"}' });
    const open = storeOpener({ bridge: null, storage });
    const fallback = localStorageEntry("ondeo-seasons.bin", "seasons");
    expect(fallback).toEqual({ kind: "localStorage", entry: "ondeo-seasons", key: "seasons" });
    const store = await open("ondeo-seasons.bin", { browser: fallback });
    expect(await store.get("seasons")).toEqual({ 12: "2024-05-01" });
    await store.set("seasons", { 12: "2024-06-01" });
    expect(items.get("ondeo-seasons")).toBe('{"12":"2024-05-01"}'); // nothing before save
    await store.save();
    expect(items.get("ondeo-seasons")).toBe('{"12":"2024-06-01"}');
    await store.delete("seasons");
    await store.save();
    expect(items.has("ondeo-seasons")).toBe(false);
    await store.close();
  });

  it("reads a large text from a blob address and sets one from an in-memory upload", async () => {
    const store = await storeOpener({ bridge: null })("catalog-2-series.json");
    const upload = await textUpload(null);
    await expect(store.setWithText("catalog", {}, "data", upload)).rejects.toThrow("already used");
    const again = await textUpload(null);
    await postText(again, "[2]");
    await expect(postText(again, "[3]")).rejects.toThrow("already used");
    await store.setWithText("catalog", { version: 1 }, "data", again);
    expect(await store.get("catalog")).toEqual({ version: 1, data: "[2]" });
    const read = (await store.readText("catalog", "data"))!;
    expect(read.fields).toEqual({ version: 1 });
    expect(read.url).toMatch(/^blob:/);
    expect(await store.readText("catalog", "version")).toBeNull();
    await store.close();
  });

  it("starts empty from an unreadable local-storage entry", async () => {
    const { storage } = memoryStorage({ "ondeo-search": "{not json" });
    const open = storeOpener({ bridge: null, storage });
    const store = await open("ondeo-search.bin", {
      browser: localStorageEntry("ondeo-search.bin", "recent"),
    });
    expect(await store.length()).toBe(0);
    await store.close();
  });
});
