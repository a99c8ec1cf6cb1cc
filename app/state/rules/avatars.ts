// Automatic avatars: viewers without a picture of their own each show a different one, chosen
// from a rotation that depends on their id, so that pictures stay stable as viewers come and go.
import type { Viewer } from "../records";
import { AVATAR_ROWS, LETTER_AVATAR, RENAMED_AVATARS } from "./avatarNames";

const KNOWN_AVATARS: ReadonlySet<string> = new Set(Object.values(AVATAR_ROWS).flat());
const ADULT_POOL: readonly string[] = [...AVATAR_ROWS.heroes, ...AVATAR_ROWS.classics];

export function isKnownAvatar(name: unknown): name is string {
  return typeof name === "string" && KNOWN_AVATARS.has(name);
}

/** A saved avatar as it is kept: a known name or "letter", an older name renamed, else none. */
export function normaliseAvatar(name: unknown): string | undefined {
  if (typeof name !== "string") return undefined;
  if (name === LETTER_AVATAR || KNOWN_AVATARS.has(name)) return name;
  return RENAMED_AVATARS[name];
}

function idHash(id: string): number {
  let hash = 0;
  for (let i = 0; i < id.length; i++) hash = (Math.imul(hash, 31) + id.charCodeAt(i)) >>> 0;
  return hash;
}

/** The viewer's pool of pictures, starting at a position given by its id. */
export function avatarRotation(viewer: Pick<Viewer, "id" | "kids">): string[] {
  const pool = viewer.kids ? AVATAR_ROWS.kids : ADULT_POOL;
  const start = idHash(viewer.id) % pool.length;
  return [...pool.slice(start), ...pool.slice(0, start)];
}

/** Automatic avatar of each live viewer that has no picture of its own. */
export function automaticAvatars(viewers: readonly Viewer[]): Map<string, string> {
  const live = viewers.filter((viewer) => !viewer.deleted);
  const taken = new Set(live.map((viewer) => viewer.avatar).filter(isKnownAvatar));
  const pending = live
    .filter((viewer) => viewer.avatar !== LETTER_AVATAR && !isKnownAvatar(viewer.avatar))
    .sort((a, b) =>
      a.id === "main" ? -1 : b.id === "main" ? 1 : a.id < b.id ? -1 : a.id > b.id ? 1 : 0,
    );
  const chosen = new Map<string, string>();
  for (const viewer of pending) {
    const rotation = avatarRotation(viewer);
    const avatar = rotation.find((name) => !taken.has(name)) ?? rotation[0];
    taken.add(avatar);
    chosen.set(viewer.id, avatar);
  }
  return chosen;
}

/**
 * Gives every live viewer other than `exceptId` that has no picture of its own its current
 * automatic avatar, so that adding or removing a viewer never changes what the others show.
 * The roster itself when nobody needed one.
 */
export function fixAutomaticAvatars(viewers: Viewer[], exceptId: string, at: number): Viewer[] {
  const automatic = automaticAvatars(viewers);
  let changed = false;
  const fixed = viewers.map((viewer) => {
    const avatar = automatic.get(viewer.id);
    if (avatar === undefined || viewer.id === exceptId) return viewer;
    changed = true;
    return { ...viewer, avatar, avatarAt: at };
  });
  return changed ? fixed : viewers;
}
