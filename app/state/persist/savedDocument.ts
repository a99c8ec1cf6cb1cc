// The saved state document: the persistent subset of the state, members in a fixed order.
import type { AppData } from "../appData";

/** Fields whose change (by identity) may change the saved document. */
export const SAVED_FIELDS = [
  "displayDensity",
  "playbackPreference",
  "catalogSort",
  "catalogFilters",
  "bufferSize",
  "stillWatchingHours",
  "startScreen",
  "groupQualities",
  "audioLanguage",
  "subtitleLanguage",
  "seriesTracks",
  "tracksAt",
  "movieVersions",
  "seriesVersions",
  "seriesSeen",
  "replayKept",
  "viewers",
  "activeViewerId",
  "viewerData",
  "removedAccounts",
  "settingsAt",
  "contentLanguages",
  "unlabelledCategories",
  "quickStartDone",
  "categoryPrefs",
  "parentalPin",
  "profiles",
  "activeProfileId",
  "householdAccount",
  "favorites",
  "history",
  "movieFavorites",
  "movieHistory",
  "seriesFavorites",
  "seriesHistory",
  "resumePositions",
  "watched",
  "locale",
  "source",
] as const satisfies readonly (keyof AppData)[];

/** Saved only while the catalog is an imported playlist. */
const PLAYLIST_FIELDS = ["liveStreams", "liveCategories"] as const;

export function savedFieldsChanged(next: AppData, previous: AppData): boolean {
  for (const field of SAVED_FIELDS) if (next[field] !== previous[field]) return true;
  if (next.source !== "m3u") return false;
  return PLAYLIST_FIELDS.some((field) => next[field] !== previous[field]);
}

/** The document as JSON text; profiles are written with their passwords, as the state holds them. */
export function serialiseState(s: AppData): string {
  return JSON.stringify({
    version: 1,
    displayDensity: s.displayDensity,
    playbackPreference: s.playbackPreference,
    playbackChosen: true,
    audioLanguage: s.audioLanguage,
    subtitleLanguage: s.subtitleLanguage,
    seriesTracks: s.seriesTracks,
    tracksAt: s.tracksAt,
    movieVersions: s.movieVersions,
    seriesVersions: s.seriesVersions,
    seriesSeen: s.seriesSeen,
    replayKept: s.replayKept,
    viewers: s.viewers,
    activeViewerId: s.activeViewerId,
    viewerData: s.viewerData,
    removedAccounts: s.removedAccounts,
    settingsAt: s.settingsAt,
    catalogSort: s.catalogSort,
    catalogFilters: s.catalogFilters,
    bufferSize: s.bufferSize,
    stillWatchingHours: s.stillWatchingHours,
    startScreen: s.startScreen,
    groupQualities: s.groupQualities,
    contentLanguages: s.contentLanguages,
    unlabelledCategories: s.unlabelledCategories,
    quickStartDone: s.quickStartDone,
    categoryPrefs: s.categoryPrefs,
    parentalPin: s.parentalPin,
    householdAccount: s.householdAccount,
    profiles: s.profiles,
    activeProfileId: s.activeProfileId,
    favorites: s.favorites,
    history: s.history,
    movieFavorites: s.movieFavorites,
    movieHistory: s.movieHistory,
    seriesFavorites: s.seriesFavorites,
    seriesHistory: s.seriesHistory,
    resumePositions: s.resumePositions,
    watched: s.watched,
    locale: s.locale,
    source: s.source,
    ...(s.source === "m3u"
      ? { playlist: { streams: s.liveStreams, categories: s.liveCategories } }
      : {}),
  });
}
