// Viewer data read back from the state file: every field checked and bounded like a write.
import type { Dict, ResumeEntry, TrackChoice } from "../records";
import { trimKeptReplays, validKeptReplays } from "../rules/keptReplays";
import {
  MAX_RESUME_ENTRIES,
  MAX_RESUME_TITLE,
  MAX_WATCHED,
  MIN_RESUME_SECONDS,
} from "../rules/resume";
import { mergeSeriesSeen, validSeriesSeen } from "../rules/seriesSeen";
import { trimVersions, validVersions } from "../rules/versions";
import { MAX_HISTORY, MAX_SERIES_TRACKS } from "../actions/viewerDataActions";
import type { ViewerData } from "../viewerData";
import { finiteOr, isFiniteNumber, isObject, isSafeInteger, lastEntries, objectOr } from "./read";

const MAX_MARK_KEY = 150;
const MAX_DEVICE_NAME = 60;
const LANGUAGE_CODE = /^[a-z]{2}$/;
const SERIES_TRACK_KEY = /^s\d+$/;

/** The non-negative safe integers of a list, first occurrence kept. */
function idList(value: unknown, max = Infinity): number[] {
  if (!Array.isArray(value)) return [];
  const ids = new Set<number>();
  for (const item of value) {
    if (ids.size >= max) break;
    if (isSafeInteger(item) && item >= 0) ids.add(item);
  }
  return [...ids];
}

function resumeEntry(key: string, raw: unknown): ResumeEntry | undefined {
  if (key.length > MAX_MARK_KEY || !isObject(raw)) return undefined;
  const { time, duration, at, device, series, season, episode, title } = raw;
  if (!isFiniteNumber(time) || !isFiniteNumber(duration) || !isFiniteNumber(at)) return undefined;
  if (time < MIN_RESUME_SECONDS || duration <= time) return undefined;
  const entry: ResumeEntry = { time, duration, at };
  if (typeof device === "string") entry.device = device.slice(0, MAX_DEVICE_NAME);
  if (isSafeInteger(series)) entry.series = series;
  if (isSafeInteger(season) && isSafeInteger(episode)) {
    entry.season = season;
    entry.episode = episode;
  }
  if (typeof title === "string" && title !== "") entry.title = title.slice(0, MAX_RESUME_TITLE);
  return entry;
}

function seriesTrack(key: string, raw: unknown): TrackChoice | undefined {
  if (!SERIES_TRACK_KEY.test(key) || !isObject(raw)) return undefined;
  const choice: TrackChoice = {};
  if (typeof raw.audio === "string" && LANGUAGE_CODE.test(raw.audio)) choice.audio = raw.audio;
  if (
    raw.subtitles === null ||
    (typeof raw.subtitles === "string" && LANGUAGE_CODE.test(raw.subtitles))
  )
    choice.subtitles = raw.subtitles;
  return choice;
}

function language(value: unknown, special: string): string | null {
  return typeof value === "string" && (value === special || LANGUAGE_CODE.test(value))
    ? value
    : null;
}

export function normaliseViewerData(value: unknown, nowSeconds: number): ViewerData {
  const saved = objectOr(value);
  const watched: Dict<number> = lastEntries(saved.watched, MAX_WATCHED, (key, raw) =>
    key.length <= MAX_MARK_KEY && isFiniteNumber(raw) ? raw : undefined,
  );
  return {
    resumePositions: lastEntries(saved.resumePositions, MAX_RESUME_ENTRIES, resumeEntry),
    watched,
    favorites: idList(saved.favorites),
    history: idList(saved.history, MAX_HISTORY),
    movieFavorites: idList(saved.movieFavorites),
    movieHistory: idList(saved.movieHistory, MAX_HISTORY),
    seriesFavorites: idList(saved.seriesFavorites),
    seriesHistory: idList(saved.seriesHistory, MAX_HISTORY),
    audioLanguage: language(saved.audioLanguage, "orig"),
    subtitleLanguage: language(saved.subtitleLanguage, "auto"),
    seriesTracks: lastEntries(saved.seriesTracks, MAX_SERIES_TRACKS, seriesTrack),
    tracksAt: finiteOr(saved.tracksAt, 0),
    movieVersions: trimVersions(validVersions(saved.movieVersions)),
    seriesVersions: trimVersions(validVersions(saved.seriesVersions)),
    seriesSeen: mergeSeriesSeen({}, validSeriesSeen(saved.seriesSeen)),
    replayKept: trimKeptReplays(validKeptReplays(saved.replayKept), nowSeconds),
  };
}
