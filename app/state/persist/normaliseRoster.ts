// The household roster read back from the state file.
import { defaultMainViewer, MAIN_VIEWER_ID } from "../appData";
import type { Viewer } from "../records";
import { normaliseAvatar } from "../rules/avatars";
import { isFiniteNumber, isObject } from "./read";

export const VIEWER_ID = /^[A-Za-z0-9_-]{1,40}$/;
export const MAX_LIVE_VIEWERS = 5;
export const MAX_ROSTER = 40;
const MAX_NAME = 30;
const PALETTE_SIZE = 6;

/** One saved viewer rebuilt, or null when its id, name or time is not usable. */
export function normaliseViewer(raw: unknown): Viewer | null {
  if (!isObject(raw)) return null;
  const id = typeof raw.id === "string" || isFiniteNumber(raw.id) ? String(raw.id) : "";
  if (!VIEWER_ID.test(id) || typeof raw.name !== "string" || !isFiniteNumber(raw.at)) return null;
  const color =
    Number.isInteger(raw.color) &&
    (raw.color as number) >= 0 &&
    (raw.color as number) < PALETTE_SIZE;
  const viewer: Viewer = {
    id,
    name: raw.name.slice(0, MAX_NAME),
    color: color ? (raw.color as number) : 0,
    kids: raw.kids === true,
    at: raw.at,
  };
  const avatar = normaliseAvatar(raw.avatar);
  if (avatar !== undefined) {
    viewer.avatar = avatar;
    if (isFiniteNumber(raw.avatarAt)) viewer.avatarAt = raw.avatarAt;
  }
  if (raw.deleted === true) viewer.deleted = true;
  return viewer;
}

/**
 * The saved roster: valid viewers without repeated ids, the main viewer always present and
 * live, every tombstone but at most five live viewers, at most 40 in all.
 */
export function normaliseRoster(value: unknown): Viewer[] {
  const seen = new Set<string>();
  let viewers: Viewer[] = [];
  for (const raw of Array.isArray(value) ? value : []) {
    const viewer = normaliseViewer(raw);
    if (!viewer || seen.has(viewer.id)) continue;
    seen.add(viewer.id);
    viewers.push(viewer);
  }
  const mainAt = viewers.findIndex((viewer) => viewer.id === MAIN_VIEWER_ID);
  if (mainAt < 0) viewers.unshift(defaultMainViewer());
  else if (viewers[mainAt].deleted) {
    const { deleted: _deleted, ...live } = viewers[mainAt];
    viewers[mainAt] = live;
  }

  // The main viewer always keeps its place; the other live viewers fill the remaining four.
  let others = 0;
  viewers = viewers.filter(
    (viewer) => viewer.deleted || viewer.id === MAIN_VIEWER_ID || ++others < MAX_LIVE_VIEWERS,
  );
  if (viewers.length > MAX_ROSTER) {
    const main = viewers.findIndex((viewer) => viewer.id === MAIN_VIEWER_ID);
    viewers =
      main < MAX_ROSTER
        ? viewers.slice(0, MAX_ROSTER)
        : [...viewers.slice(0, MAX_ROSTER - 1), viewers[main]];
  }
  return viewers;
}
