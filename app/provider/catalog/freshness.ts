// When a loaded catalog is still current: channels for a quarter of an hour, films and series
// for the rest of the local calendar day.
import type { CatalogKind } from "../types";

export const LIVE_FRESH_MS = 15 * 60 * 1000;

export function sameLocalDay(a: number, b: number): boolean {
  const one = new Date(a);
  const two = new Date(b);
  return (
    one.getFullYear() === two.getFullYear() &&
    one.getMonth() === two.getMonth() &&
    one.getDate() === two.getDate()
  );
}

/** Films and series: not in the future and on today's date. */
export function isFreshToday(loadedAt: number, now: number): boolean {
  return loadedAt <= now && sameLocalDay(loadedAt, now);
}

export function isFresh(kind: CatalogKind, loadedAt: number, now: number): boolean {
  if (kind === "live") return now - loadedAt < LIVE_FRESH_MS && loadedAt <= now;
  return isFreshToday(loadedAt, now);
}
