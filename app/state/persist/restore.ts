// Restoring a saved state document into the store. Every member is checked on its own: a wrong
// member is ignored and the rest restored; a document that is not an object or of another
// version is refused whole.
import type { Category, LiveStream } from "../../provider/types";
import type { AppStore } from "../createAppStore";
import type { Locale } from "../records";
import type { ViewerData } from "../viewerData";
import { MAIN_VIEWER_ID } from "../appData";
import { normaliseRoster } from "./normaliseRoster";
import { restoredProfiles, restoredSettings, type SettingsOptions } from "./normaliseSettings";
import { normaliseViewerData } from "./normaliseViewerData";
import { isObject, objectOr, oneOf, type Json } from "./read";

export const SAVED_STATE_VERSION = 1;

export class SavedStateError extends Error {}

function decode(value: unknown): Json {
  let decoded = value;
  if (typeof value === "string") {
    try {
      decoded = JSON.parse(value);
    } catch {
      throw new SavedStateError("Invalid saved state");
    }
  }
  if (!isObject(decoded)) throw new SavedStateError("Invalid saved state");
  return decoded;
}

function playlistStreams(value: unknown): LiveStream[] {
  return (value as unknown[]).filter(
    (item): item is LiveStream =>
      isObject(item) &&
      typeof item.name === "string" &&
      Number.isSafeInteger(item.stream_id) &&
      typeof item.direct_source === "string" &&
      item.stream_type === "live",
  );
}

function playlistCategories(value: unknown): Category[] {
  return (value as unknown[]).filter(
    (item): item is Category =>
      isObject(item) &&
      typeof item.category_id === "string" &&
      typeof item.category_name === "string",
  );
}

export interface RestoreOptions extends SettingsOptions {
  now?: number;
}

/** Applies a saved document (its JSON text or the decoded object) to the store. */
export function restoreSavedState(store: AppStore, value: unknown, options: RestoreOptions): void {
  const saved = decode(value);
  if (saved.version !== undefined && saved.version !== SAVED_STATE_VERSION)
    throw new SavedStateError("Unsupported saved state");
  const nowSeconds = (options.now ?? Date.now()) / 1000;
  const actions = store.getState();

  actions.setProfiles(restoredProfiles(saved.profiles));
  actions.setActiveProfile(
    typeof saved.activeProfileId === "string" ? saved.activeProfileId : null,
  );

  const viewers = normaliseRoster(saved.viewers);
  const live = new Set(viewers.filter((viewer) => !viewer.deleted).map((viewer) => viewer.id));
  const activeViewerId =
    typeof saved.activeViewerId === "string" && live.has(saved.activeViewerId)
      ? saved.activeViewerId
      : MAIN_VIEWER_ID;
  const viewerData: Record<string, ViewerData> = Object.fromEntries(
    Object.entries(objectOr(saved.viewerData))
      .filter(([id]) => id !== activeViewerId && live.has(id))
      .map(([id, data]) => [id, normaliseViewerData(data, nowSeconds)]),
  );
  store.setState({ viewers, activeViewerId, viewerData });
  actions.applySyncPatch(normaliseViewerData(saved, nowSeconds));

  store.setState(restoredSettings(saved, store.getState(), options));
  const locale = oneOf<Locale>(saved.locale, ["fr", "de", "en", "it"]);
  if (locale) actions.setLocale(locale);

  const playlist = objectOr(saved.playlist);
  if (
    saved.source === "m3u" &&
    Array.isArray(playlist.streams) &&
    Array.isArray(playlist.categories)
  )
    actions.importPlaylist(
      playlistStreams(playlist.streams),
      playlistCategories(playlist.categories),
    );
  // A failed demonstration load leaves the demonstration source with an empty catalog.
  else if (saved.source === "demo") actions.loadDemoData().catch(() => undefined);
}
