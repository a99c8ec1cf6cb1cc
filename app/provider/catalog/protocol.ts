// The messages between the interface and the catalog worker, and what the worker hands back.
// Plain data only: records are copied between the two sides, byte buffers are moved.
import type { TextUpload } from "../../host/store";
import type { Profile } from "../../state/records";
import type { AccountInfo, CatalogKind, Category } from "../types";
import type { PackedGroups } from "./packing";
import type { WorkTimings } from "./workTimings";

export type { PackedGroups };

/** The worker's result of a changed catalog, without the item slices and the saved text. */
export interface ParcelHead {
  kind: CatalogKind;
  categories: Category[];
  /** Live only. */
  accountInfo?: AccountInfo | null;
  groups: PackedGroups | null;
}

export interface CatalogParcel extends ParcelHead {
  /** The items cut into runs of `SLICE_SIZE`, each run as JSON text. */
  slices: string[];
  /** Instead of `slices` (then empty): the items, already parsed as the slices arrived. */
  items?: unknown[];
}

export type WorkResult = (
  { changed: false; hash: string } | { changed: true; hash: string; head: ParcelHead }
) & {
  /** Where the worker's time went (a few numbers, for benchmarks). */
  timings?: WorkTimings;
};

export interface DownloadRequest {
  from: "download";
  kind: CatalogKind;
  accountInfo?: AccountInfo | null;
  categories: Category[];
  chunks: Uint8Array[];
  owner: Pick<Profile, "username" | "password">;
  /** Hash of the data on screen, if any. */
  shown?: string;
  /** Whether a copy will be saved: the scrubbed text comes back in `raw` pieces... */
  save: boolean;
  /**
   * ...unless it goes here: the worker posts it to the host itself, after the catalog's
   * parcel, and answers `uploaded` after `done`.
   */
  upload?: TextUpload;
  /** Whether `done` says where the time went. */
  timings?: boolean;
}

/** A saved copy's text, given as is or as the address to fetch it from (the worker does). */
export type SavedRequest = { from: "saved"; kind: CatalogKind; timings?: boolean } & (
  { raw: string; url?: undefined } | { url: string; raw?: undefined }
);

export type WorkRequest = DownloadRequest | SavedRequest;

export type WorkerReply =
  | { ready: true }
  | { part: string }
  /** The next piece of the scrubbed text to save; the text is the pieces joined in order. */
  | { raw: string }
  | { ok: true; done: WorkResult }
  | { ok: false; error: string }
  /** After `done`, for a request with an upload: whether the host took the text. */
  | { uploaded: boolean };

/**
 * Characters per `raw` piece. Receiving a message copies its text in one go on the interface
 * thread: a whole catalog's text at once would hold it for most of a second.
 */
export const RAW_PIECE_CHARS = 4 << 20;

/** Items per slice, and per step of unpacking between two yields. */
export const SLICE_SIZE = 3000;

export const UNREADABLE_COPY = "Copie illisible.";
export const INCOMPLETE_VERSIONS = "Versions incomplètes.";
export const LOAD_ERROR = "Erreur de chargement";
