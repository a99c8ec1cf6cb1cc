// The saved state document: the persistent subset of the state, members in a fixed order.
import type { AppData } from "../appData";

/** Members written after `playbackChosen`, in their order; all are state fields of the same name. */
const DOCUMENT_FIELDS = [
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
  "catalogSort",
  "catalogFilters",
  "bufferSize",
  "stillWatchingHours",
  "startScreen",
  "groupQualities",
  "contentLanguages",
  "unlabelledCategories",
  "quickStartDone",
  "categoryPrefs",
  "parentalPin",
  "householdAccount",
  "profiles",
  "activeProfileId",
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

/** Fields whose change (by identity) may change the saved document. */
export const SAVED_FIELDS = ["displayDensity", "playbackPreference", ...DOCUMENT_FIELDS] as const;

/** Saved only while the catalog is an imported playlist. */
const PLAYLIST_FIELDS = ["liveStreams", "liveCategories"] as const;

export function savedFieldsChanged(next: AppData, previous: AppData): boolean {
  for (const field of SAVED_FIELDS) if (next[field] !== previous[field]) return true;
  if (next.source !== "m3u") return false;
  return PLAYLIST_FIELDS.some((field) => next[field] !== previous[field]);
}

type DocumentField = (typeof SAVED_FIELDS)[number];

/**
 * Serialises the document as its members, each a JSON text: joined by `documentText` they give
 * the same text as JSON.stringify of the document object. The serialiser keeps each member's text
 * while its field keeps its identity, so a change re-serialises only the fields it replaced and
 * two documents compare member by member, the unchanged ones by identity of the kept text.
 * Profiles are written with their passwords, as the state holds them.
 */
export function createDocumentSerialiser(): (state: AppData) => string[] {
  const kept = new Map<DocumentField, { value: unknown; text: string }>();
  const member = (field: DocumentField, value: unknown): string => {
    const previous = kept.get(field);
    if (previous && previous.value === value) return previous.text;
    const text = `"${field}":${JSON.stringify(value)}`;
    kept.set(field, { value, text });
    return text;
  };
  let playlist = { streams: null as unknown, categories: null as unknown, text: "" };
  const playlistMember = (streams: unknown, categories: unknown): string => {
    if (playlist.streams !== streams || playlist.categories !== categories)
      playlist = {
        streams,
        categories,
        text: `"playlist":${JSON.stringify({ streams, categories })}`,
      };
    return playlist.text;
  };

  return (s) => {
    const members = [
      `"version":1`,
      member("displayDensity", s.displayDensity),
      member("playbackPreference", s.playbackPreference),
      `"playbackChosen":true`,
    ];
    for (const field of DOCUMENT_FIELDS)
      if (s[field] !== undefined) members.push(member(field, s[field]));
    if (s.source === "m3u") members.push(playlistMember(s.liveStreams, s.liveCategories));
    return members;
  };
}

export function sameDocument(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((text, i) => text === b[i]);
}

export function documentText(members: readonly string[]): string {
  return `{${members.join(",")}}`;
}

/** The saved document as JSON text. */
export function serialiseState(s: AppData): string {
  return documentText(createDocumentSerialiser()(s));
}
