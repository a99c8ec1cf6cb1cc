// The active viewer's favourites, histories, positions, track languages, remembered versions,
// seen series and kept replays.
import type { AppData } from "../appData";
import type { Dict, TrackChoice, VersionChoice } from "../records";
import { hasKey, withoutKey } from "../rules/dict";
import { filterMovies, filterSeries, filterStreams, inProgressIds } from "../rules/filtered";
import {
  isKeptReplayKey,
  keptReplayKey,
  keptTombstone,
  KEPT_TITLE_MAX,
  trimKeptReplays,
} from "../rules/keptReplays";
import { withResumePosition } from "../rules/resume";
import { mergeSeriesSeen } from "../rules/seriesSeen";
import { nextStamp } from "../rules/stamp";
import { isGroupKey, trimVersions } from "../rules/versions";
import { emptyViewerData } from "../viewerData";
import type { ActionContext } from "./context";
import type { ViewerDataActions } from "./types";

export const MAX_HISTORY = 20;
export const MAX_SERIES_TRACKS = 200;

function toggled(list: number[], id: number): number[] {
  return list.includes(id) ? list.filter((item) => item !== id) : [...list, id];
}

function movedToFront(list: number[], id: number): number[] {
  return [id, ...list.filter((item) => item !== id)].slice(0, MAX_HISTORY);
}

const sameIds = (a: number[], b: number[]) =>
  a.length === b.length && a.every((id, i) => id === b[i]);

type ListField = "favorites" | "history";
type MovieListField = "movieFavorites" | "movieHistory";
type SeriesListField = "seriesFavorites" | "seriesHistory";
const selectionOf = (field: string) => (field.endsWith("avorites") ? "favorites" : "history");

export function viewerDataActions({ set }: ActionContext): ViewerDataActions {
  const setLive = (field: ListField, change: (list: number[]) => number[]) =>
    set((state) => {
      const patch = { [field]: change(state[field]) } as Partial<AppData>;
      if (state.selectedCategoryId !== selectionOf(field)) return patch;
      return { ...patch, filteredStreams: filterStreams({ ...state, ...patch }) };
    });
  const setMovieList = (field: MovieListField, change: (list: number[]) => number[]) =>
    set((state) => {
      const patch = { [field]: change(state[field]) } as Partial<AppData>;
      if (state.selectedMovieCategoryId !== selectionOf(field)) return patch;
      return { ...patch, filteredMovies: filterMovies({ ...state, ...patch }) };
    });
  const setSeriesList = (field: SeriesListField, change: (list: number[]) => number[]) =>
    set((state) => {
      const patch = { [field]: change(state[field]) } as Partial<AppData>;
      if (state.selectedSeriesCategoryId !== selectionOf(field)) return patch;
      return { ...patch, filteredSeries: filterSeries({ ...state, ...patch }) };
    });

  const rememberVersion =
    (field: "movieVersions" | "seriesVersions") => (groupKey: string, id: number, tags: string) => {
      if (!isGroupKey(groupKey)) return;
      set((state) => {
        const map: Dict<VersionChoice> = state[field];
        const previous = hasKey(map, groupKey) ? map[groupKey] : undefined;
        const choice = { id, tags, at: nextStamp(previous?.at) };
        return { [field]: trimVersions({ ...map, [groupKey]: choice }) };
      });
    };

  return {
    toggleFavorite: (id) => setLive("favorites", (list) => toggled(list, id)),
    toggleMovieFavorite: (id) => setMovieList("movieFavorites", (list) => toggled(list, id)),
    toggleSeriesFavorite: (id) => setSeriesList("seriesFavorites", (list) => toggled(list, id)),
    setFavorites: (list) => setLive("favorites", () => list),
    addToHistory: (id) => setLive("history", (list) => movedToFront(list, id)),
    addToMovieHistory: (id) => setMovieList("movieHistory", (list) => movedToFront(list, id)),
    addToSeriesHistory: (id) => setSeriesList("seriesHistory", (list) => movedToFront(list, id)),
    setHistory: (list) => setLive("history", () => list),

    saveResumePosition: (key, time, duration, meta) =>
      set((state) => {
        const next = withResumePosition(state, key, time, duration, meta, Date.now());
        if (next === state) return state;
        const patch: Partial<AppData> = {
          resumePositions: next.resumePositions,
          watched: next.watched,
        };
        const merged = { ...state, ...patch };
        const changedFor = (kind: "movie" | "episode") =>
          !sameIds(
            inProgressIds(state.resumePositions, state.activeProfileId, kind),
            inProgressIds(next.resumePositions, state.activeProfileId, kind),
          );
        if (state.selectedMovieCategoryId === "history" && changedFor("movie"))
          patch.filteredMovies = filterMovies(merged);
        if (state.selectedSeriesCategoryId === "history" && changedFor("episode"))
          patch.filteredSeries = filterSeries(merged);
        return patch;
      }),

    setTrackLanguages: (audioLanguage, subtitleLanguage) =>
      set({ audioLanguage, subtitleLanguage, tracksAt: Date.now() }),

    setViewerTracks: (viewerId, change) =>
      set((state) => {
        const active = viewerId === state.activeViewerId;
        const data = active ? state : (state.viewerData[viewerId] ?? emptyViewerData());
        const tracks = {
          audioLanguage: change.audio !== undefined ? change.audio : data.audioLanguage,
          subtitleLanguage:
            change.subtitles !== undefined ? change.subtitles : data.subtitleLanguage,
          seriesTracks: change.forgetSeries ? {} : data.seriesTracks,
          tracksAt: Date.now(),
        };
        if (active) return tracks;
        return { viewerData: { ...state.viewerData, [viewerId]: { ...data, ...tracks } } };
      }),

    rememberSeriesTracks: (seriesId, change) =>
      set((state) => {
        if (!Number.isSafeInteger(seriesId)) return state;
        const key = `s${seriesId}`;
        const previous: TrackChoice = hasKey(state.seriesTracks, key)
          ? state.seriesTracks[key]
          : {};
        const entry: TrackChoice = { ...previous };
        if (change.audio !== undefined) entry.audio = change.audio;
        if (change.subtitles !== undefined) entry.subtitles = change.subtitles;
        const unchanged =
          hasKey(state.seriesTracks, key) &&
          entry.audio === previous.audio &&
          entry.subtitles === previous.subtitles &&
          "subtitles" in entry === "subtitles" in previous;
        if (unchanged) return state;
        const entries = Object.entries(withoutKey(state.seriesTracks, key));
        entries.push([key, entry]);
        return {
          seriesTracks: Object.fromEntries(entries.slice(-MAX_SERIES_TRACKS)),
          tracksAt: Date.now(),
        };
      }),

    rememberMovieVersion: rememberVersion("movieVersions"),
    rememberSeriesVersion: rememberVersion("seriesVersions"),

    keepReplay: (streamId, programme, until) =>
      set((state) => {
        if (state.activeProfileId === null) return state;
        const key = keptReplayKey(state.activeProfileId, streamId, programme.start_timestamp);
        const previous = hasKey(state.replayKept, key) ? state.replayKept[key] : undefined;
        const entry = {
          title: programme.title.slice(0, KEPT_TITLE_MAX),
          stop: programme.stop_timestamp,
          until,
          at: nextStamp(previous?.at),
        };
        const replayKept = trimKeptReplays(
          { ...state.replayKept, [key]: entry },
          Date.now() / 1000,
        );
        return { replayKept };
      }),

    forgetKeptReplay: (key) =>
      set((state) => {
        const previous = hasKey(state.replayKept, key) ? state.replayKept[key] : undefined;
        if (!previous || previous.removed || !isKeptReplayKey(key)) return state;
        const tombstone = keptTombstone(nextStamp(previous.at));
        const replayKept = trimKeptReplays(
          { ...state.replayKept, [key]: tombstone },
          Date.now() / 1000,
        );
        return { replayKept };
      }),

    noteSeriesSeen: (entries, tracked) =>
      set((state) => {
        const seriesSeen = mergeSeriesSeen(state.seriesSeen, entries, tracked);
        return seriesSeen === state.seriesSeen ? state : { seriesSeen };
      }),
  };
}
