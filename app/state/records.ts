// Records of the application state that are saved, synchronised or compared across devices.
// Every `at` is milliseconds since the epoch; programme and catalog times are Unix seconds.

/** One provider subscription. */
export interface Profile {
  id: string;
  name: string;
  baseUrl: string;
  username: string;
  password: string;
  createdAt: number;
  updatedAt?: number;
  /** How many household devices may play at once with this subscription (1 to 3). */
  simultaneous?: { count: number; at: number };
  [member: string]: unknown;
}

/** One household member. */
export interface Viewer {
  id: string;
  name: string;
  /** Index into the viewer palette, 0 to 5. */
  color: number;
  /** An avatar name or "letter" (the initial on the colour). */
  avatar?: string;
  avatarAt?: number;
  kids: boolean;
  at: number;
  deleted?: true;
}

export interface ResumeEntry {
  /** Seconds reached. */
  time: number;
  /** Total seconds. */
  duration: number;
  at: number;
  /** Device that wrote it (entries received by sync). */
  device?: string;
  /** Episode entries: the series id, and season and episode numbers (both or neither). */
  series?: number;
  season?: number;
  episode?: number;
  /** Replay entries: the programme title. */
  title?: string;
}

/** The version a viewer last chose for a film or series group. */
export interface VersionChoice {
  id: number;
  tags: string;
  at: number;
}

export interface SeriesSeenEntry {
  /** The series' last-modified time (seconds) as the provider reported it when last seen. */
  modified: number;
  seasons?: number;
  episodes?: number;
  at: number;
  /** Set automatically the first time a followed series was met, not by watching. */
  baseline?: true;
}

/** A catch-up programme kept for later. */
export interface KeptProgramme {
  /** At most 80 characters. */
  title: string;
  /** Programme end, seconds. */
  stop: number;
  /** End of availability, seconds; 0 when not given. */
  until: number;
  at: number;
  removed?: undefined;
}

/** A kept programme the viewer removed; it travels to other devices like a change. */
export interface KeptReplayTombstone {
  at: number;
  removed: true;
}

export type KeptReplay = KeptProgramme | KeptReplayTombstone;

export type CategoryState = "shown" | "hidden" | "locked";

export interface CategoryPrefs {
  states: Record<string, CategoryState>;
  order: string[];
  at: number;
}

export type TrackChoice = { audio?: string; subtitles?: string | null };

export type Density = "compact" | "auto" | "large" | "xlarge";
export type PlaybackPreference = "integrated" | "external" | "auto";
export type BufferSize = "low" | "normal" | "large" | "xlarge";
export type StillWatchingHours = 0 | 2 | 3 | 4;
export type StartScreen = "usual" | "lastChannel";
export type CatalogSort = "provider" | "added" | "release" | "name" | "rating";
export type Locale = "fr" | "de" | "en" | "it";
export type PictureMode = "fit" | "fill" | "stretch";
export type Source = "xtream" | "m3u" | "demo";
export type View = "home" | "live" | "replay" | "movies" | "series" | "search" | "settings";
export type VodKind = "movies" | "series";

export interface CatalogFilter {
  year?: number | "2020s" | "2010s" | "2000s" | "1990s" | "older";
  rating?: 6 | 7 | 8;
  uhd?: true;
  version?: "fr" | "vostfr" | "multi";
}

export interface ParentalPin {
  /** 64 lower-case hex digits, or empty after the PIN was removed. */
  hash: string;
  at: number;
}

export interface HouseholdAccount {
  account: string;
  /** Device that chose it (at most 40 characters), empty when chosen here. */
  device: string;
  at: number;
}

/** A map kept as a plain object so that it saves and syncs as JSON unchanged. */
export type Dict<T> = Record<string, T>;
