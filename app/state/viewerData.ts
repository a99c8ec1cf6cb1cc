// The sixteen fields that belong to one viewer. The active viewer's copy sits in the top-level
// fields of the state; the other viewers' copies sit in `viewerData`.
import type {
  Dict,
  KeptReplay,
  ResumeEntry,
  SeriesSeenEntry,
  TrackChoice,
  VersionChoice,
} from "./records";

export interface ViewerData {
  resumePositions: Dict<ResumeEntry>;
  watched: Dict<number>;
  favorites: number[];
  history: number[];
  movieFavorites: number[];
  movieHistory: number[];
  seriesFavorites: number[];
  seriesHistory: number[];
  /** Null: the interface language; "orig": the title's own language; else a two-letter code. */
  audioLanguage: string | null;
  /** Null: none; "auto": interface language when the audio is foreign; else a two-letter code. */
  subtitleLanguage: string | null;
  /** Keyed "s" + series id. */
  seriesTracks: Dict<TrackChoice>;
  tracksAt: number;
  movieVersions: Dict<VersionChoice>;
  seriesVersions: Dict<VersionChoice>;
  seriesSeen: Dict<SeriesSeenEntry>;
  replayKept: Dict<KeptReplay>;
}

export const VIEWER_DATA_FIELDS = [
  "resumePositions",
  "watched",
  "favorites",
  "history",
  "movieFavorites",
  "movieHistory",
  "seriesFavorites",
  "seriesHistory",
  "audioLanguage",
  "subtitleLanguage",
  "seriesTracks",
  "tracksAt",
  "movieVersions",
  "seriesVersions",
  "seriesSeen",
  "replayKept",
] as const satisfies readonly (keyof ViewerData)[];

export function emptyViewerData(): ViewerData {
  return {
    resumePositions: {},
    watched: {},
    favorites: [],
    history: [],
    movieFavorites: [],
    movieHistory: [],
    seriesFavorites: [],
    seriesHistory: [],
    audioLanguage: null,
    subtitleLanguage: null,
    seriesTracks: {},
    tracksAt: 0,
    movieVersions: {},
    seriesVersions: {},
    seriesSeen: {},
    replayKept: {},
  };
}

/** The viewer-data fields of a state (or of any object holding them), as their own record. */
export function pickViewerData(source: ViewerData): ViewerData {
  const data = {} as Record<keyof ViewerData, unknown>;
  for (const field of VIEWER_DATA_FIELDS) data[field] = source[field];
  return data as unknown as ViewerData;
}
