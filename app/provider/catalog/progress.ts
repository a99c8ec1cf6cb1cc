// What the catalog screens show of a running load: a percentage (or none when unknown) and
// the text keys of its phase.
import type { CatalogKind } from "../types";
import { sameLocalDay } from "./freshness";
import type { CatalogTransfer } from "./loadState";

/** 100 while processing, up to 99 while downloading a body of known size, else unknown. */
export function transferPercent(transfer: CatalogTransfer): number | null {
  if (transfer.phase === "processing") return 100;
  if (transfer.phase !== "downloading" || !transfer.total) return null;
  return Math.min(99, Math.round((transfer.received / transfer.total) * 100));
}

/** Received amount in mebibytes with at most one decimal ("12.5", "3"). */
export function receivedMegabytes(received: number): number {
  return Math.round((received / 1048576) * 10) / 10;
}

export const PHASE_TEXT = {
  reading: "catalog.reading",
  connecting: "catalog.connecting",
  downloading: "catalog.downloading",
  processing: "catalog.processing",
} as const;

export const FULL_PAGE_TITLE = {
  live: "catalog.loadingTitle.live",
  movies: "catalog.loadingTitle.movies",
  series: "catalog.loadingTitle.series",
} as const satisfies Record<CatalogKind, string>;

export const BAR_LABEL = {
  live: "catalog.updating.live",
  movies: "catalog.updating.movies",
  series: "catalog.updating.series",
} as const satisfies Record<CatalogKind, string>;

/** Whether "À jour" shows a time (loaded today) or a date. */
export function lastUpdateForm(loadedAt: number, now: number): "time" | "date" {
  return sameLocalDay(loadedAt, now) ? "time" : "date";
}
