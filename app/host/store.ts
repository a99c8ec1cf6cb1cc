/**
 * Store files: small JSON maps kept by the host in the application data
 * directory, opened by name ("ondeo-state.bin", "catalog-3-live.json", …).
 * Changes live in the host's memory until `save()` writes the whole file.
 *
 * Damaged files: when a file exists but cannot be read, the host moves it
 * aside ("<name>.damaged-<UTC time>", newest three kept) and the store opens
 * empty. `damaged` then describes what happened, so that a caller such as
 * the state loader can take its storage-error path (show the banner, write
 * nothing during this run) instead of replacing the user's data with an empty
 * document. A missing file is not damage: `damaged` is null.
 *
 * Large texts (a saved catalog is ~100 MB) go around the bridge: `readText`
 * hands out an address the text is fetched from once, and `setWithText` moves
 * a text posted to a `newTextUpload()` address into an entry. Either side can
 * run in a worker: the addresses are plain URLs of the application's origin.
 *
 * Outside the host (a plain browser) a store lives in memory for the page's
 * lifetime, or, when asked, one key of it is kept in one local-storage entry
 * as JSON text (see `localStorageEntry`).
 */
import { hostBridgeCalls, isHost } from "./bridge";

export interface StoreDamage {
  /** Why the file was refused (the reader's message with its byte offset, or the system's). */
  problem: string;
  /** The file name it was moved to in the data directory, or null when it could not be moved. */
  movedTo: string | null;
}

/** A text member of an entry, ready to be fetched (GET, once) from `url`. */
export interface StoredText {
  url: string;
  /** The entry's other members. */
  fields: Record<string, unknown>;
}

/** Where one text is posted before `setWithText` takes it; usable once. */
export interface TextUpload {
  url: string;
  token: string;
}

export interface StoreFile {
  readonly name: string;
  /** Set when the file was found damaged at open; null otherwise. */
  readonly damaged: StoreDamage | null;
  /** The value, or undefined when the key is absent. */
  get<T = unknown>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  /**
   * The text member `field` of the object entry `key`, as an address and the entry's other
   * members; null when the entry is absent, not an object, or its `field` is not text. The
   * address stops working once fetched or when the store is closed.
   */
  readText(key: string, field: string): Promise<StoredText | null>;
  /** Sets `key` to `fields` plus `field` = the text posted to `upload` (see `postText`). */
  setWithText(
    key: string,
    fields: Record<string, unknown>,
    field: string,
    upload: TextUpload,
  ): Promise<void>;
  /** True when the key existed. */
  delete(key: string): Promise<boolean>;
  keys(): Promise<string[]>;
  length(): Promise<number>;
  clear(): Promise<void>;
  /** Writes the whole store to its file (rejects with the system's error text). */
  save(): Promise<void>;
  /** Forgets the store without writing it; later calls reject. */
  close(): Promise<void>;
}

/** Where a store's data goes outside the host. */
export type BrowserFallback =
  { kind: "memory" } | { kind: "localStorage"; entry: string; key: string };

/** Not persisted outside the host: every start begins empty. */
export const memoryOnly: BrowserFallback = { kind: "memory" };

/**
 * Keeps `key` of the file `fileName` in the local-storage entry named like the
 * file without ".bin" (e.g. "ondeo-search.bin" → "ondeo-search"), as JSON text.
 */
export function localStorageEntry(fileName: string, key: string): BrowserFallback {
  return { kind: "localStorage", entry: fileName.replace(/\.bin$/, ""), key };
}

export interface OpenOptions {
  browser?: BrowserFallback;
}

/** The part of the bridge the store needs. */
export type StoreBridge = Pick<typeof hostBridgeCalls, "invoke">;

/** Names the host accepts: letters, digits, ".", "_" and "-". */
export function isValidStoreName(name: string): boolean {
  return /^[A-Za-z0-9._-]{1,200}$/.test(name) && name !== "." && name !== "..";
}

async function openHostStore(bridge: StoreBridge, name: string): Promise<StoreFile> {
  const rid = await bridge.invoke<number>("store.load", {
    path: name,
    options: { autoSave: false, defaults: {} },
  });
  const damaged = await bridge.invoke<StoreDamage | null>("store.damage", { rid });
  return {
    name,
    damaged,
    async get<T>(key: string) {
      const [value, exists] = await bridge.invoke<[T, boolean]>("store.get", { rid, key });
      return exists ? value : undefined;
    },
    async set(key, value) {
      await bridge.invoke<null>("store.set", { rid, key, value });
    },
    readText: (key, field) =>
      bridge.invoke<StoredText | null>("store.text_read", { rid, key, field }),
    async setWithText(key, fields, field, upload) {
      await bridge.invoke<null>("store.set_with_text", {
        rid,
        key,
        fields,
        field,
        token: upload.token,
      });
    },
    delete: (key) => bridge.invoke<boolean>("store.delete", { rid, key }),
    keys: () => bridge.invoke<string[]>("store.keys", { rid }),
    length: () => bridge.invoke<number>("store.length", { rid }),
    async clear() {
      await bridge.invoke<null>("store.clear", { rid });
    },
    async save() {
      await bridge.invoke<null>("store.save", { rid });
    },
    async close() {
      await bridge.invoke<null>("resources.close", { rid });
    },
  };
}

/** Storage the browser fallback writes through; `localStorage` in a page. */
export type EntryStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

// Browser stores by name, so that opening a name twice shares one map, as in the host.
const browserMaps = new Map<string, Map<string, unknown>>();

// Texts posted to uploads outside the host, by token (undefined: not posted yet).
const browserUploads = new Map<string, string | undefined>();
const BROWSER_UPLOAD_SCHEME = "memory-upload:";

function takeBrowserUpload(upload: TextUpload): string {
  const text = browserUploads.get(upload.token);
  browserUploads.delete(upload.token);
  if (text === undefined) throw new Error("Unknown or already used text upload");
  return text;
}

function isObjectValue(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function readEntry(storage: EntryStorage | undefined, entry: string): unknown {
  try {
    const text = storage?.getItem(entry);
    return text == null ? undefined : (JSON.parse(text) as unknown);
  } catch {
    return undefined;
  }
}

function openBrowserStore(
  name: string,
  fallback: BrowserFallback,
  storage: EntryStorage | undefined,
): StoreFile {
  let entries = browserMaps.get(name);
  if (!entries) {
    entries = new Map();
    if (fallback.kind === "localStorage") {
      const value = readEntry(storage, fallback.entry);
      if (value !== undefined) entries.set(fallback.key, value);
    }
    browserMaps.set(name, entries);
  }
  let open = true;
  const live = () => {
    if (!open || !entries) throw new Error(`Store ${name} is closed`);
    return entries;
  };
  // JSON round trip: callers get copies, as they would from the host.
  const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;
  return {
    name,
    damaged: null,
    get: async <T>(key: string) => {
      const map = live();
      return map.has(key) ? (copy(map.get(key)) as T) : undefined;
    },
    set: async (key, value) => void live().set(key, copy(value ?? null)),
    readText: async (key, field) => {
      const entry = live().get(key);
      if (!isObjectValue(entry) || typeof entry[field] !== "string") return null;
      const { [field]: text, ...fields } = entry;
      const blob = new Blob([text as string], { type: "text/plain;charset=utf-8" });
      return { url: URL.createObjectURL(blob), fields: copy(fields) };
    },
    setWithText: async (key, fields, field, upload) => {
      const map = live();
      map.set(key, { ...copy(fields), [field]: takeBrowserUpload(upload) });
    },
    delete: async (key) => live().delete(key),
    keys: async () => [...live().keys()],
    length: async () => live().size,
    clear: async () => live().clear(),
    save: async () => {
      const map = live();
      if (fallback.kind !== "localStorage" || !storage) return;
      if (map.has(fallback.key))
        storage.setItem(fallback.entry, JSON.stringify(map.get(fallback.key)));
      else storage.removeItem(fallback.entry);
    },
    close: async () => {
      live();
      open = false;
      browserMaps.delete(name);
    },
  };
}

export interface StoreEnvironment {
  bridge: StoreBridge | null;
  storage?: EntryStorage;
}

/** A store opener bound to a bridge (null: outside the host) and a local storage. */
export function storeOpener(env: StoreEnvironment) {
  return async (name: string, options: OpenOptions = {}): Promise<StoreFile> => {
    if (!isValidStoreName(name)) throw new Error(`Invalid store name: ${name}`);
    if (env.bridge) return openHostStore(env.bridge, name);
    return openBrowserStore(name, options.browser ?? memoryOnly, env.storage);
  };
}

/** A new address to post one text to, for `setWithText` (null bridge: outside the host). */
export async function textUpload(bridge: StoreBridge | null): Promise<TextUpload> {
  if (bridge) return bridge.invoke<TextUpload>("store.text_upload", {});
  const token = crypto.randomUUID();
  browserUploads.set(token, undefined);
  return { url: `${BROWSER_UPLOAD_SCHEME}${token}`, token };
}

/** A new upload address through the host, or an in-memory one outside it. */
export function newTextUpload(): Promise<TextUpload> {
  return textUpload(isHost() ? hostBridgeCalls : null);
}

/** Where the host's text addresses live. */
const HOST_TEXT_PATH = "/__store/";
/** Asked of the host's text addresses: the body moves gzip-compressed. */
const GZIP_QUERY = "?gzip";
/** Asked of the host's upload addresses: this body is one piece, the next POST brings more. */
const MORE_QUERY = "more";

/**
 * Characters per posted piece of a long text. The web engine copies a request body on the
 * page's thread in one go, also for a worker's request (about 3 ms per megabyte): a catalog's
 * ~100 MB in one body would hold the interface for a third of a second.
 */
export const UPLOAD_PIECE_CHARS = 1 << 20;

/**
 * Whether texts can move gzip-compressed here: the platform has the streams, and the address is
 * the host's (the in-memory stores outside it hand out addresses that take no query).
 */
function gzipsAt(url: string, gzip: boolean): boolean {
  if (!gzip || typeof CompressionStream !== "function") return false;
  if (typeof DecompressionStream !== "function") return false;
  return isHostTextUrl(url);
}

/** The host's own text addresses, which take queries. */
function isHostTextUrl(url: string): boolean {
  try {
    return new URL(url).pathname.startsWith(HOST_TEXT_PATH);
  } catch {
    return false;
  }
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/**
 * `text` in runs of about `size` characters, never cutting a character made of two units; a
 * text of `size` or less (the empty one too) is its own single piece.
 */
export function textPieces(text: string, size: number): string[] {
  if (text.length <= size) return [text];
  const pieces: string[] = [];
  for (let start = 0; start < text.length;) {
    let end = Math.min(start + size, text.length);
    if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) end--;
    pieces.push(text.slice(start, end));
    start = end;
  }
  return pieces;
}

export interface TextMoveOptions {
  fetchText?: typeof fetch;
  /**
   * Compress the body on its way, where the platform can. Each piece of a body crosses from the
   * host in a turn of its main loop: a tenth of the bytes is a tenth of the turns.
   */
  gzip?: boolean;
  /** Called when the host answered a read, before the body arrives (for timings). */
  answered?: () => void;
  /** Characters per posted piece (`UPLOAD_PIECE_CHARS`). */
  pieceChars?: number;
}

/** The text behind a read address (usable once); rejects when the address does not answer. */
export async function fetchStoredText(
  url: string,
  { fetchText = fetch, gzip = false, answered }: TextMoveOptions = {},
): Promise<string> {
  const packed = gzipsAt(url, gzip);
  const response = await fetchText(packed ? url + GZIP_QUERY : url);
  answered?.();
  if (!response.ok) throw new Error((await response.text()) || `HTTP ${response.status}`);
  if (!packed || !response.body) return response.text();
  return new Response(response.body.pipeThrough(new DecompressionStream("gzip"))).text();
}

/** Bytes, not a Blob: the web engine cannot send a Blob body to the application's scheme. */
async function gzipped(text: string): Promise<ArrayBuffer> {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("gzip"));
  return new Response(stream).arrayBuffer();
}

/**
 * Posts `text` to an upload, a long one to the host in pieces the host joins; rejects with the
 * host's answer when it is refused.
 */
export async function postText(
  upload: TextUpload,
  text: string,
  { fetchText = fetch, gzip = false, pieceChars = UPLOAD_PIECE_CHARS }: TextMoveOptions = {},
): Promise<void> {
  if (upload.url.startsWith(BROWSER_UPLOAD_SCHEME)) {
    if (!browserUploads.has(upload.token) || browserUploads.get(upload.token) !== undefined)
      throw new Error("Unknown or already used text upload");
    browserUploads.set(upload.token, text);
    return;
  }
  const packed = gzipsAt(upload.url, gzip);
  const pieces = isHostTextUrl(upload.url) ? textPieces(text, pieceChars) : [text];
  for (let at = 0; at < pieces.length; at++) {
    const words = [packed ? GZIP_QUERY.slice(1) : "", at < pieces.length - 1 ? MORE_QUERY : ""];
    const query = words.filter((word) => word !== "").join("&");
    const response = await fetchText(query ? `${upload.url}?${query}` : upload.url, {
      method: "POST",
      body: packed ? await gzipped(pieces[at]) : pieces[at],
      headers: { "Content-Type": packed ? "application/gzip" : "text/plain;charset=utf-8" },
    });
    if (!response.ok) throw new Error((await response.text()) || `HTTP ${response.status}`);
  }
}

function browserStorage(): EntryStorage | undefined {
  try {
    return typeof localStorage === "undefined" ? undefined : localStorage;
  } catch {
    return undefined; // storage disabled by the browser
  }
}

/** Opens a store file by name through the host, or the browser fallback outside it. */
export function openStore(name: string, options: OpenOptions = {}): Promise<StoreFile> {
  const env: StoreEnvironment = isHost()
    ? { bridge: hostBridgeCalls }
    : { bridge: null, storage: browserStorage() };
  return storeOpener(env)(name, options);
}
