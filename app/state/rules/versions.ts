// Version memory: the version (stream or series id with its tags) a viewer last chose for each
// film or series group, bounded by count and by an estimate of its saved size.
import type { Dict, VersionChoice } from "../records";
import { hasKey, validEntries } from "./dict";

export const MAX_VERSION_ENTRIES = 200;
export const MAX_VERSION_BYTES = 11_000;

const GROUP_KEY = /^(?:t:\d{1,9}|n:[^|]{1,100}\|(?:19\d\d|20\d\d))$/;
const VERSION_TAGS = /^[0-4](?:\.(?:hdr|dv))?(?:\.(?:fr|vostfr|multi|vo|de|it|en))?$/;

export function isGroupKey(key: string): boolean {
  return GROUP_KEY.test(key);
}

/** The choice rebuilt from an unchecked value, or null when it is not of the valid form. */
export function validVersionChoice(value: unknown): VersionChoice | null {
  if (typeof value !== "object" || value === null) return null;
  const { id, tags, at } = value as Record<string, unknown>;
  if (!Number.isSafeInteger(id) || (id as number) < 0) return null;
  if (typeof tags !== "string" || !VERSION_TAGS.test(tags)) return null;
  if (typeof at !== "number" || !Number.isFinite(at) || at <= 0) return null;
  return { id: id as number, tags, at };
}

/** Bytes of the text written as a JSON string in UTF-8, quotes included. */
export function jsonStringBytes(text: string): number {
  let bytes = 2;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit < 32) bytes += 6;
    else if (unit === 0x22 || unit === 0x5c) bytes += 2;
    else if (unit < 128) bytes += 1;
    else if (unit < 2048) bytes += 2;
    else if (unit >= 0xd800 && unit <= 0xdbff) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        bytes += 4;
        i++;
      } else bytes += 6;
    } else if (unit >= 0xdc00 && unit <= 0xdfff) bytes += 6;
    else bytes += 3;
  }
  return bytes;
}

function entryBytes(key: string, choice: VersionChoice): number {
  return (
    jsonStringBytes(key) +
    choice.tags.length +
    String(choice.id).length +
    String(choice.at).length +
    8
  );
}

/**
 * Keeps the newest entries while they fit in 200 entries and about 11,000 bytes; the kept
 * entries are stored oldest first.
 */
export function trimVersions(map: Dict<VersionChoice>): Dict<VersionChoice> {
  const newestFirst = Object.entries(map).sort(([keyA, a], [keyB, b]) =>
    a.at !== b.at ? b.at - a.at : keyA < keyB ? -1 : keyA > keyB ? 1 : 0,
  );
  let size = 0;
  let kept = 0;
  for (const [key, choice] of newestFirst) {
    size += entryBytes(key, choice);
    if (kept === MAX_VERSION_ENTRIES || size > MAX_VERSION_BYTES) break;
    kept++;
  }
  return Object.fromEntries(newestFirst.slice(0, kept).reverse());
}

/** Whether the incoming choice should replace the local one. */
function incomingWins(local: VersionChoice, incoming: VersionChoice): boolean {
  if (incoming.at !== local.at) return incoming.at > local.at;
  if (incoming.id !== local.id) return incoming.id > local.id;
  return incoming.tags > local.tags;
}

/** Merges received choices; the local map itself when none of them wins. */
export function mergeVersions(
  local: Dict<VersionChoice>,
  incoming: Dict<VersionChoice>,
): Dict<VersionChoice> {
  const winners: [string, VersionChoice][] = [];
  for (const [key, choice] of Object.entries(incoming)) {
    const current = hasKey(local, key) ? local[key] : undefined;
    if (!current || incomingWins(current, choice)) winners.push([key, choice]);
  }
  return winners.length ? trimVersions({ ...local, ...Object.fromEntries(winners) }) : local;
}

/** Only the entries with a group key and a choice of the valid form. */
export function validVersions(value: unknown): Dict<VersionChoice> {
  return validEntries(value, isGroupKey, validVersionChoice);
}
