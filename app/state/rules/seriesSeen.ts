// Seen-series marks: what a viewer last saw of each followed series, used to tell new episodes.
import type { Dict, SeriesSeenEntry } from "../records";
import { hasKey, validEntries } from "./dict";

export const MAX_SERIES_SEEN = 300;
const MAX_KEY_LENGTH = 150;
const SEEN_KEY = /^[^:]*:\d+$/;

const isPositiveSafe = (value: unknown): value is number =>
  Number.isSafeInteger(value) && (value as number) > 0;
const isCount = (value: unknown): value is number =>
  Number.isSafeInteger(value) && (value as number) >= 0;

/** The entry rebuilt from an unchecked value, or null when it is not valid. */
export function validSeriesSeenEntry(value: unknown): SeriesSeenEntry | null {
  if (typeof value !== "object" || value === null) return null;
  const { modified, seasons, episodes, at, baseline } = value as Record<string, unknown>;
  if (!isPositiveSafe(modified)) return null;
  if (typeof at !== "number" || !Number.isFinite(at) || at <= 0) return null;
  const entry: SeriesSeenEntry = { modified, at };
  if (isCount(seasons)) entry.seasons = seasons;
  if (isCount(episodes)) entry.episodes = episodes;
  if (baseline === true) entry.baseline = true;
  return entry;
}

/** Only the entries with a valid key and value. */
export function validSeriesSeen(value: unknown): Dict<SeriesSeenEntry> {
  return validEntries(
    value,
    (key) => key.length <= MAX_KEY_LENGTH && SEEN_KEY.test(key),
    validSeriesSeenEntry,
  );
}

function incomingWins(local: SeriesSeenEntry, incoming: SeriesSeenEntry): boolean {
  if (Boolean(local.baseline) !== Boolean(incoming.baseline)) return !incoming.baseline;
  return incoming.at > local.at;
}

/**
 * Merges marks into the local map, keeping at most 300 (the followed series in `tracked` first,
 * then the newest). The local map itself when nothing changed.
 */
export function mergeSeriesSeen(
  local: Dict<SeriesSeenEntry>,
  incoming: Dict<SeriesSeenEntry>,
  tracked?: ReadonlySet<string>,
): Dict<SeriesSeenEntry> {
  const winners = Object.entries(incoming).filter(
    ([key, entry]) => !hasKey(local, key) || incomingWins(local[key], entry),
  );
  if (winners.length === 0) return local;
  const merged = { ...local, ...Object.fromEntries(winners) };
  const keys = Object.keys(merged);
  if (keys.length <= MAX_SERIES_SEEN) return merged;

  const isTracked = (key: string) => (tracked?.has(key) ? 1 : 0);
  keys.sort((a, b) => isTracked(b) - isTracked(a) || merged[b].at - merged[a].at);
  const kept = new Set(keys.slice(0, MAX_SERIES_SEEN));
  const onlyOldEntries =
    winners.every(([key]) => !kept.has(key)) && Object.keys(local).every((key) => kept.has(key));
  if (onlyOldEntries) return local;
  return Object.fromEntries(Object.entries(merged).filter(([key]) => kept.has(key)));
}
