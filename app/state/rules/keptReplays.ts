// Kept catch-up programmes: what a viewer chose to watch later, with tombstones so that a
// removal travels to the household's other devices like a change.
import type { Dict, KeptReplay } from "../records";
import { hasKey, validEntries } from "./dict";

export const KEPT_TITLE_MAX = 80;
export const KEPT_PER_GROUP = 40;
const DAY_SECONDS = 86_400;
const TOMBSTONE_LIFE_MS = 30 * DAY_SECONDS * 1000;
const EXPIRED_AFTER_SECONDS = 7 * DAY_SECONDS;
/** Without an end of availability, a programme counts as available this long after it ended. */
const DEFAULT_AVAILABILITY_SECONDS = 30 * DAY_SECONDS;

const KEPT_KEY = /^[^:|]{1,80}:\d{1,12}_\d{1,12}$/;

export function isKeptReplayKey(key: string): boolean {
  return KEPT_KEY.test(key);
}

export function keptReplayKey(profileId: string, streamId: number, start: number): string {
  return `${profileId}:${streamId}_${start}`;
}

/** The tombstone, stored and sent with `at` and `removed` only. */
export function keptTombstone(at: number): KeptReplay {
  return { at, removed: true };
}

const isPositiveTime = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;
const isNonNegativeSafe = (value: unknown): value is number =>
  Number.isSafeInteger(value) && (value as number) >= 0;

/** The entry rebuilt from an unchecked value, or null when it is not a valid kept replay. */
export function validKeptReplay(value: unknown): KeptReplay | null {
  if (typeof value !== "object" || value === null) return null;
  const { title, stop, until, at, removed } = value as Record<string, unknown>;
  if (!isPositiveTime(at)) return null;
  if (removed === true) return keptTombstone(at);
  if (typeof title !== "string" || !isNonNegativeSafe(stop) || stop === 0) return null;
  if (!isNonNegativeSafe(until)) return null;
  return { title: title.slice(0, KEPT_TITLE_MAX), stop, until, at };
}

/** Only the entries with a valid key and value. */
export function validKeptReplays(value: unknown): Dict<KeptReplay> {
  return validEntries(value, isKeptReplayKey, validKeptReplay);
}

/**
 * Drops old tombstones, programmes no longer available and, per profile and kind, all but the
 * 40 newest entries. The map itself when nothing was dropped.
 */
export function trimKeptReplays(map: Dict<KeptReplay>, nowSeconds: number): Dict<KeptReplay> {
  const nowMs = nowSeconds * 1000;
  const dropped = new Set<string>();
  const groups = new Map<string, string[]>();
  for (const [key, entry] of Object.entries(map)) {
    if (entry.removed) {
      if (entry.at < nowMs - TOMBSTONE_LIFE_MS) dropped.add(key);
    } else {
      const end = entry.until || entry.stop + DEFAULT_AVAILABILITY_SECONDS;
      if (end < nowSeconds - EXPIRED_AFTER_SECONDS) dropped.add(key);
    }
    if (dropped.has(key)) continue;
    const group = `${entry.removed ? "-" : "+"}${key.slice(0, key.indexOf(":"))}`;
    const members = groups.get(group);
    if (members) members.push(key);
    else groups.set(group, [key]);
  }
  for (const members of groups.values()) {
    if (members.length <= KEPT_PER_GROUP) continue;
    members.sort((a, b) => map[b].at - map[a].at);
    for (const key of members.slice(KEPT_PER_GROUP)) dropped.add(key);
  }
  if (dropped.size === 0) return map;
  return Object.fromEntries(Object.entries(map).filter(([key]) => !dropped.has(key)));
}

/** Merges received entries: the local one stays unless the incoming one is newer. */
export function mergeKeptReplays(
  local: Dict<KeptReplay>,
  incoming: Dict<KeptReplay>,
  nowSeconds: number,
): Dict<KeptReplay> {
  const winners = Object.entries(incoming).filter(
    ([key, entry]) => !hasKey(local, key) || local[key].at < entry.at,
  );
  const merged = winners.length ? { ...local, ...Object.fromEntries(winners) } : local;
  return trimKeptReplays(merged, nowSeconds);
}
