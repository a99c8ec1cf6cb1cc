// The catalog work that runs in the background worker (or, without workers, on the interface
// thread): parsing a download or a saved copy, scrubbing, change detection, version grouping
// and cutting the items into slices. Replies go out through `post`, in protocol order.
import { fetchStoredText, postText, textPieces, type TextMoveOptions } from "../../host/store";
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
  type WorkResult,
  type WorkerReply,
} from "./protocol";
import { scrubbedCatalogText } from "./scrubbedText";
import { StepClock, type MarkStep } from "./workTimings";

export type Post = (reply: WorkerReply, transfer?: Transferable[]) => void;

/** How texts are fetched from and posted to the host; the platform's `fetch`. */
export type FetchText = typeof fetch;

/** How texts move to and from the host (its `fetch`, whether gzip-compressed); the clock. */
type Moves = Required<Pick<TextMoveOptions, "fetchText" | "gzip">> & { clock: StepClock };

/** The catalog object as shown and, scrubbed, as saved. */
export interface CatalogObject {
  kind: CatalogKind;
  accountInfo?: unknown;
  categories: Category[];
  items: unknown[];
}

function groupsOf(catalog: CatalogObject, mark: MarkStep): PackedGroups | null {
  if (catalog.kind === "movies")
    return packFilmGroups(catalog.items as Movie[], catalog.categories, mark);
  if (catalog.kind === "series" && catalog.items.length > 0)
    return packSeriesGroups(catalog.items as Series[], catalog.categories, mark);
  return null;
}

function groupBuffers(groups: PackedGroups | null): Transferable[] {
  if (!groups) return [];
  const { group, quality, hdr, language, years, added, rating, release, nameRank } = groups;
  const arrays = [group, quality, hdr, language, years, added, rating, release, nameRank];
  return arrays.flatMap((array) => (array ? [array.buffer] : []));
}

/**
 * Sends the slices (made here one by one unless given), the head and the hash: the parcel of a
 * changed catalog. The slices go before the groups are worked out, so that the interface parses
 * them meanwhile.
 */
function postChanged(
  catalog: CatalogObject,
  hash: string,
  post: Post,
  clock: StepClock,
  slices?: readonly string[],
): void {
  for (const part of slices ?? sliceTexts(catalog.items)) post({ part });
  clock.mark(slices ? "posted slices" : "sliced");
  const groups = groupsOf(catalog, clock.mark);
  const head: ParcelHead = { kind: catalog.kind, categories: catalog.categories, groups };
  if (catalog.kind === "live") head.accountInfo = (catalog.accountInfo ?? null) as never;
  post({ ok: true, done: withTimings({ changed: true, hash, head }, clock) }, groupBuffers(groups));
}

/** The items cut into runs of `SLICE_SIZE`, each run as JSON text, made as they are asked for. */
function* sliceTexts(items: readonly unknown[]): Generator<string> {
  for (let start = 0; start < items.length; start += SLICE_SIZE)
    yield JSON.stringify(items.slice(start, start + SLICE_SIZE));
}

/** The result, with where the time went when the request asked. */
function withTimings(result: WorkResult, clock: StepClock): WorkResult {
  return clock.asked ? { ...result, timings: clock.steps } : result;
}

/**
 * The body as text. Joined first and decoded once, not in streaming mode: one pass over a flat
 * buffer is far quicker than decoding hundreds of chunks into a string that JSON.parse must
 * flatten again, and the web engine decodes a whole buffer about twice as fast as it does in
 * streaming mode (measured on 30 MB in a worker: 160–410 ms against 340–890 ms).
 */
function bodyText(chunks: Uint8Array[]): string {
  if (chunks.length === 1) return new TextDecoder().decode(chunks[0]);
  let total = 0;
  for (const chunk of chunks) total += chunk.byteLength;
  const joined = new Uint8Array(total);
  let offset = 0;
  for (const chunk of chunks) {
    joined.set(chunk, offset);
    offset += chunk.byteLength;
  }
  return new TextDecoder().decode(joined);
}

function downloadedCatalog(request: DownloadRequest, mark: MarkStep): CatalogObject {
  let list: unknown;
  try {
    const text = bodyText(request.chunks);
    mark("decoded");
    list = JSON.parse(text);
  } catch {
    throw new Error(UNEXPECTED_RESPONSE);
  }
  mark("parsed");
  if (!Array.isArray(list)) throw new Error(UNEXPECTED_RESPONSE);
  const { kind, categories } = request;
  const catalog: CatalogObject =
    kind === "live"
      ? {
          kind,
          accountInfo: request.accountInfo ?? null,
          categories,
          items: repairStreams<LiveStream>(list),
        }
      : kind === "movies"
        ? { kind, categories, items: repairStreams<Movie>(list) }
        : { kind, categories, items: normaliseSeriesList(list) };
  mark("repaired");
  return catalog;
}

/** The text to save in `raw` pieces, never cutting a character written as two code units. */
function postRawPieces(raw: string, post: Post): void {
  if (raw === "") return;
  for (const piece of textPieces(raw, RAW_PIECE_CHARS)) post({ raw: piece });
}

/** Everything but the upload happens at once; the upload's promise never rejects. */
function processDownload(
  request: DownloadRequest,
  post: Post,
  moves: Moves,
): Promise<void> | undefined {
  const { clock } = moves;
  const catalog = downloadedCatalog(request, clock.mark);
  request.chunks = []; // the body is no longer needed: let it go before the big copies
  // The slices come first: most often the text to save is joined from them.
  const slices = [...sliceTexts(catalog.items)];
  clock.mark("sliced");
  const raw = scrubbedCatalogText(catalog, slices, request.owner);
  clock.mark("scrubbed");
  const hash = changeHash(raw);
  clock.mark("hashed");
  if (hash === request.shown) {
    post({ ok: true, done: withTimings({ changed: false, hash }, clock) });
    return undefined;
  }
  const { upload } = request;
  if (request.save && !upload) {
    postRawPieces(raw, post);
    clock.mark("raw posted");
  }
  postChanged(catalog, hash, post, clock, slices);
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
export function savedCatalog(
  kind: CatalogKind,
  raw: string,
  mark: MarkStep = () => {},
): CatalogObject {
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    throw new Error(UNREADABLE_COPY);
  }
  mark("parsed");
  if (!isObject(parsed) || parsed.kind !== kind) throw new Error(UNREADABLE_COPY);
  if (!Array.isArray(parsed.categories) || !Array.isArray(parsed.items))
    throw new Error(UNREADABLE_COPY);
  const categories = repairCategories(parsed.categories);
  let catalog: CatalogObject;
  if (kind === "series") catalog = { kind, categories, items: parsed.items.filter(isSavedSeries) };
  else {
    const items = repairStreams(parsed.items);
    const accountInfo = isObject(parsed.accountInfo) ? parsed.accountInfo : null;
    catalog =
      kind === "movies" ? { kind, categories, items } : { kind, accountInfo, categories, items };
  }
  mark("repaired");
  return catalog;
}

/** The saved text behind a read address (usable once). */
async function fetchSavedText(url: string, moves: Moves): Promise<string> {
  const { clock } = moves;
  try {
    const text = await fetchStoredText(url, { ...moves, answered: () => clock.mark("answered") });
    clock.mark("read");
    return text;
  } catch {
    throw new Error(UNREADABLE_COPY);
  }
}

function processSavedText(kind: CatalogKind, raw: string, post: Post, clock: StepClock): void {
  const catalog = savedCatalog(kind, raw, clock.mark);
  const hash = changeHash(raw);
  clock.mark("hashed");
  postChanged(catalog, hash, post, clock);
}

function processSaved(request: SavedRequest, post: Post, moves: Moves): Promise<void> | undefined {
  if (request.raw !== undefined) {
    processSavedText(request.kind, request.raw, post, moves.clock);
    return undefined;
  }
  return fetchSavedText(request.url, moves).then((raw) =>
    processSavedText(request.kind, raw, post, moves.clock),
  );
}

/**
 * Handles one request completely; failures become an `ok: false` reply, never a rejection.
 * Without an address to read or post, every reply is out before this returns. With `gzip`, a
 * saved copy is read from the host's address compressed, where the platform can. The steps'
 * times go back in `done`, from `clock` (started with the worker) when given.
 */
export function processRequest(
  request: WorkRequest,
  post: Post,
  fetchText: FetchText = fetch,
  gzip = false,
  clock: StepClock = new StepClock(),
): Promise<void> {
  clock.mark("received");
  clock.asked = request.timings === true;
  const moves: Moves = { fetchText, gzip, clock };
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
