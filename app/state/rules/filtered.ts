// The filtered lists: the items of the selected category (or of a special selection such as
// favourites, history or new titles) taken from a full catalog list.
import type { LiveStream, Movie, Series } from "../../provider/types";
import type { SeriesNews } from "../appData";
import type { Dict, ResumeEntry } from "../records";
import type { ViewerData } from "../viewerData";
import { itemsById, itemsOfCategory } from "./catalogIndex";

const NEW_WITHIN_SECONDS = 30 * 86_400;
/** Added times above this are milliseconds. */
const MILLISECONDS_ABOVE = 100_000_000_000;

const streamId = (item: LiveStream | Movie) => item.stream_id;
const seriesId = (item: Series) => item.series_id;

/** Ids in order without their later repetitions. */
export function uniqueIds(ids: Iterable<number>): number[] {
  return [...new Set(ids)];
}

/** Unix seconds at which the item was added, or 0 when unknown. */
export function addedSeconds(value: unknown): number {
  const seconds = typeof value === "number" ? value : Number(value);
  if (!Number.isFinite(seconds) || seconds <= 0) return 0;
  return seconds > MILLISECONDS_ABOVE ? seconds / 1000 : seconds;
}

/**
 * Ids of the titles in progress for the active profile, most recently written first: films for
 * "movie", the series of the episodes for "episode".
 */
export function inProgressIds(
  positions: Dict<ResumeEntry>,
  profileId: string | null,
  kind: "movie" | "episode",
): number[] {
  if (profileId === null) return [];
  const prefix = `${profileId}:${kind}:`;
  const found: { id: number; at: number }[] = [];
  for (const key of Object.keys(positions)) {
    if (!key.startsWith(prefix)) continue;
    const entry = positions[key];
    const id = kind === "movie" ? Number(key.slice(prefix.length)) : entry.series;
    if (id !== undefined && Number.isSafeInteger(id) && id >= 0) found.push({ id, at: entry.at });
  }
  found.sort((a, b) => b.at - a.at);
  return uniqueIds(found.map((item) => item.id));
}

function byIds<T extends object>(
  list: readonly T[],
  ids: readonly number[],
  idOf: (item: T) => number,
): T[] {
  const index = itemsById(list, idOf);
  const items: T[] = [];
  for (const id of uniqueIds(ids)) {
    const item = index.get(id);
    if (item) items.push(item);
  }
  return items;
}

function newest<T extends object>(
  list: readonly T[],
  addedOf: (item: T) => unknown,
  now: number,
): T[] {
  const since = now / 1000 - NEW_WITHIN_SECONDS;
  const recent: { item: T; added: number }[] = [];
  for (const item of list) {
    const added = addedSeconds(addedOf(item));
    if (added > 0 && added >= since) recent.push({ item, added });
  }
  recent.sort((a, b) => b.added - a.added);
  return recent.map((entry) => entry.item);
}

/** Keeps the previous list when the new one holds the same items, so readers see no change. */
function sameOr<T>(previous: T[], next: T[]): T[] {
  if (previous === next || previous.length !== next.length) return next;
  for (let i = 0; i < next.length; i++) if (previous[i] !== next[i]) return next;
  return previous;
}

export type LiveSelectionInputs = Pick<ViewerData, "favorites" | "history"> & {
  liveStreams: LiveStream[];
  selectedCategoryId: string | null;
  filteredStreams: LiveStream[];
};

export function filterStreams(state: LiveSelectionInputs): LiveStream[] {
  const { liveStreams: list, selectedCategoryId: selection } = state;
  if (!selection) return list;
  if (selection === "favorites")
    return sameOr(state.filteredStreams, byIds(list, state.favorites, streamId));
  if (selection === "history")
    return sameOr(state.filteredStreams, byIds(list, state.history, streamId));
  return itemsOfCategory(list, selection);
}

export type MovieSelectionInputs = Pick<
  ViewerData,
  "movieFavorites" | "movieHistory" | "resumePositions"
> & {
  movies: Movie[];
  selectedMovieCategoryId: string | null;
  filteredMovies: Movie[];
  activeProfileId: string | null;
};

export function movieHistoryIds(state: MovieSelectionInputs): number[] {
  return uniqueIds([
    ...inProgressIds(state.resumePositions, state.activeProfileId, "movie"),
    ...state.movieHistory,
  ]);
}

export function filterMovies(state: MovieSelectionInputs, now: number = Date.now()): Movie[] {
  const { movies: list, selectedMovieCategoryId: selection } = state;
  if (!selection) return list;
  const previous = state.filteredMovies;
  if (selection === "favorites")
    return sameOr(previous, byIds(list, state.movieFavorites, streamId));
  if (selection === "history")
    return sameOr(previous, byIds(list, movieHistoryIds(state), streamId));
  if (selection === "new")
    return sameOr(
      previous,
      newest(list, (item) => item.added, now),
    );
  return itemsOfCategory(list, selection);
}

export type SeriesSelectionInputs = Pick<
  ViewerData,
  "seriesFavorites" | "seriesHistory" | "resumePositions"
> & {
  series: Series[];
  selectedSeriesCategoryId: string | null;
  filteredSeries: Series[];
  activeProfileId: string | null;
  seriesNews: SeriesNews;
};

/** Series with news that are in progress or in the history, then in progress, then history. */
export function seriesHistoryIds(state: SeriesSelectionInputs): number[] {
  const inProgress = inProgressIds(state.resumePositions, state.activeProfileId, "episode");
  const followed = new Set([...inProgress, ...state.seriesHistory]);
  const withNews = [...state.seriesNews.keys()].filter((id) => followed.has(id));
  return uniqueIds([...withNews, ...inProgress, ...state.seriesHistory]);
}

export function filterSeries(state: SeriesSelectionInputs, now: number = Date.now()): Series[] {
  const { series: list, selectedSeriesCategoryId: selection } = state;
  if (!selection) return list;
  const previous = state.filteredSeries;
  if (selection === "favorites")
    return sameOr(previous, byIds(list, state.seriesFavorites, seriesId));
  if (selection === "history")
    return sameOr(previous, byIds(list, seriesHistoryIds(state), seriesId));
  if (selection === "new")
    return sameOr(
      previous,
      newest(list, (item) => item.last_modified, now),
    );
  return itemsOfCategory(list, selection);
}
