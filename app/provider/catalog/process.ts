// The catalog work that runs in the background worker (or, without workers, on the interface
// thread): parsing a download or a saved copy, scrubbing, change detection, version grouping
// and cutting the items into slices. Replies go out through `post`, in protocol order.
import { fetchStoredText, postText, type TextMoveOptions } from "../../host/store";
import { decodeChunks } from "../xtream/body";
import { UNEXPECTED_RESPONSE } from "../xtream/errors";
import { normaliseSeriesList, repairCategories, repairStreams } from "../xtream/listRepair";
import { isObject } from "../xtream/values";
import type { CatalogKind, Category, LiveStream, Movie, Series } from "../types";
import { changeHash } from "./changeHash";
import { packFilmGroups, packSeriesGroups } from "./packing";
import {
  LOAD_ERROR,
  RAW_PIECE_CHARS,
  SLICE_SIZE,
  UNREADABLE_COPY,
  type DownloadRequest,
  type PackedGroups,
  type ParcelHead,
  type SavedRequest,
  type WorkRequest,
  type WorkerReply,
} from "./protocol";
import { scrubCredentials } from "./scrub";

export type Post = (reply: WorkerReply, transfer?: Transferable[]) => void;

/** How texts are fetched from and posted to the host; the platform's `fetch`. */
export type FetchText = typeof fetch;

/** How texts move to and from the host: its `fetch`, and whether gzip-compressed. */
type TextMoves = Required<TextMoveOptions>;

/** The catalog object as shown and, scrubbed, as saved. */
export interface CatalogObject {
  kind: CatalogKind;
  accountInfo?: unknown;
  categories: Category[];
  items: unknown[];
}

function groupsOf(catalog: CatalogObject): PackedGroups | null {
  if (catalog.kind === "movies")
    return packFilmGroups(catalog.items as Movie[], catalog.categories);
  if (catalog.kind === "series" && catalog.items.length > 0)
    return packSeriesGroups(catalog.items as Series[], catalog.categories);
  return null;
}

function groupBuffers(groups: PackedGroups | null): Transferable[] {
  if (!groups) return [];
  const { group, quality, hdr, language, years, added, rating, release, nameRank } = groups;
  const arrays = [group, quality, hdr, language, years, added, rating, release, nameRank];
  return arrays.flatMap((array) => (array ? [array.buffer] : []));
}

/**
 * Sends the slices, the head and the hash: the parcel of a changed catalog. The slices go before
 * the groups are worked out, so that the interface parses them meanwhile.
 */
function postChanged(catalog: CatalogObject, hash: string, post: Post): void {
  const { items } = catalog;
  for (let start = 0; start < items.length; start += SLICE_SIZE)
    post({ part: JSON.stringify(items.slice(start, start + SLICE_SIZE)) });
  const groups = groupsOf(catalog);
  const head: ParcelHead = { kind: catalog.kind, categories: catalog.categories, groups };
  if (catalog.kind === "live") head.accountInfo = (catalog.accountInfo ?? null) as never;
  post({ ok: true, done: { changed: true, hash, head } }, groupBuffers(groups));
}

/**
 * The body as text. Joined first and decoded once: one pass over a flat buffer is far quicker
 * than decoding hundreds of chunks into a string that JSON.parse must flatten again.
 */
function bodyText(chunks: Uint8Array[]): string {
  if (chunks.length === 1) return decodeChunks(chunks);
  let total = 0;
  for (const chunk of chunks) total += chunk.byteLength;
  const joined = new Uint8Array(total);
  let offset = 0;
  for (const chunk of chunks) {
    joined.set(chunk, offset);
    offset += chunk.byteLength;
  }
  return decodeChunks([joined]);
}

function downloadedCatalog(request: DownloadRequest): CatalogObject {
  let list: unknown;
  try {
    list = JSON.parse(bodyText(request.chunks));
  } catch {
    throw new Error(UNEXPECTED_RESPONSE);
  }
  if (!Array.isArray(list)) throw new Error(UNEXPECTED_RESPONSE);
  const { kind, categories } = request;
  if (kind === "live")
    return {
      kind,
      accountInfo: request.accountInfo ?? null,
      categories,
      items: repairStreams<LiveStream>(list),
    };
  if (kind === "movies") return { kind, categories, items: repairStreams<Movie>(list) };
  return { kind, categories, items: normaliseSeriesList(list) };
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/** The text to save in `raw` pieces, never cutting a character written as two code units. */
function postRawPieces(raw: string, post: Post): void {
  for (let start = 0; start < raw.length;) {
    let end = Math.min(start + RAW_PIECE_CHARS, raw.length);
    if (end < raw.length && isHighSurrogate(raw.charCodeAt(end - 1))) end--;
    post({ raw: raw.slice(start, end) });
    start = end;
  }
}

/** Everything but the upload happens at once; the upload's promise never rejects. */
function processDownload(
  request: DownloadRequest,
  post: Post,
  moves: TextMoves,
): Promise<void> | undefined {
  const catalog = downloadedCatalog(request);
  request.chunks = []; // the body is no longer needed: let it go before the big copies
  const raw = JSON.stringify(scrubCredentials(catalog, request.owner));
  const hash = changeHash(raw);
  if (hash === request.shown) {
    post({ ok: true, done: { changed: false, hash } });
    return undefined;
  }
  const { upload } = request;
  if (request.save && !upload) postRawPieces(raw, post);
  postChanged(catalog, hash, post);
  if (!upload) return undefined;
  // The catalog is shown first; the text goes to the host while the interface unpacks it.
  // Posted plain: compressing in the worker costs more than the smaller body saves (measured
  // on 90 MB: 7.6 s to compress, 3.7 s saved), and the catalog is on screen by then anyway.
  return postText(upload, raw, { fetchText: moves.fetchText }).then(
    () => post({ uploaded: true }),
    () => post({ uploaded: false }),
  );
}

function isSavedSeries(item: unknown): boolean {
  return isObject(item) && typeof item.series_id === "number" && typeof item.name === "string";
}

/** Reads a saved copy back; anything but a catalog of the requested kind is unreadable. */
export function savedCatalog(kind: CatalogKind, raw: string): CatalogObject {
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    throw new Error(UNREADABLE_COPY);
  }
  if (!isObject(parsed) || parsed.kind !== kind) throw new Error(UNREADABLE_COPY);
  if (!Array.isArray(parsed.categories) || !Array.isArray(parsed.items))
    throw new Error(UNREADABLE_COPY);
  const categories = repairCategories(parsed.categories);
  if (kind === "series") return { kind, categories, items: parsed.items.filter(isSavedSeries) };
  const items = repairStreams(parsed.items);
  if (kind === "movies") return { kind, categories, items };
  const accountInfo = isObject(parsed.accountInfo) ? parsed.accountInfo : null;
  return { kind, accountInfo, categories, items };
}

/** The saved text behind a read address (usable once). */
async function fetchSavedText(url: string, moves: TextMoves): Promise<string> {
  try {
    return await fetchStoredText(url, moves);
  } catch {
    throw new Error(UNREADABLE_COPY);
  }
}

function processSavedText(kind: CatalogKind, raw: string, post: Post): void {
  postChanged(savedCatalog(kind, raw), changeHash(raw), post);
}

function processSaved(
  request: SavedRequest,
  post: Post,
  moves: TextMoves,
): Promise<void> | undefined {
  if (request.raw !== undefined) {
    processSavedText(request.kind, request.raw, post);
    return undefined;
  }
  return fetchSavedText(request.url, moves).then((raw) =>
    processSavedText(request.kind, raw, post),
  );
}

/**
 * Handles one request completely; failures become an `ok: false` reply, never a rejection.
 * Without an address to read or post, every reply is out before this returns. With `gzip`, a
 * saved copy is read from the host's address compressed, where the platform can.
 */
export function processRequest(
  request: WorkRequest,
  post: Post,
  fetchText: FetchText = fetch,
  gzip = false,
): Promise<void> {
  const moves: TextMoves = { fetchText, gzip };
  const fail = (error: unknown) =>
    post({ ok: false, error: error instanceof Error ? error.message : LOAD_ERROR });
  try {
    const pending =
      request.from === "download"
        ? processDownload(request, post, moves)
        : processSaved(request, post, moves);
    return pending ? pending.catch(fail) : Promise.resolve();
  } catch (error) {
    fail(error);
    return Promise.resolve();
  }
}
