// The messages between the interface and the catalog worker, and what the worker hands back.
// Plain data only: records are copied between the two sides, byte buffers are moved.
import type { Profile } from "../../state/records";
import type { AccountInfo, CatalogKind, Category } from "../types";
import type { PackedGroups } from "./packing";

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
}

export type WorkResult =
  { changed: false; hash: string } | { changed: true; hash: string; head: ParcelHead };

export interface DownloadRequest {
  from: "download";
  kind: CatalogKind;
  accountInfo?: AccountInfo | null;
  categories: Category[];
  chunks: Uint8Array[];
  owner: Pick<Profile, "username" | "password">;
  /** Hash of the data on screen, if any. */
  shown?: string;
  /** Whether a copy will be saved: the scrubbed text comes back in `raw` pieces. */
  save: boolean;
}

export interface SavedRequest {
  from: "saved";
  kind: CatalogKind;
  raw: string;
}

export type WorkRequest = DownloadRequest | SavedRequest;

export type WorkerReply =
  | { ready: true }
  | { part: string }
  /** The next piece of the scrubbed text to save; the text is the pieces joined in order. */
  | { raw: string }
  | { ok: true; done: WorkResult }
  | { ok: false; error: string };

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
