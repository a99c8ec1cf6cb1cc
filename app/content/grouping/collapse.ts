// One card per work in a displayed list: later versions of a group join the first one's place.
import type { Movie, Series } from "../../provider/types";
import { memoPerList } from "./listMemo";
import type { FilmGroups, SeriesGroups, Version } from "./types";

export interface Collapsed<T> {
  /** One item per group, in list order. */
  items: T[];
  /** For each shown item whose group has several members in the list: the members in list order. */
  members: Map<T, T[]>;
}

/**
 * Collapses a film or series list as displayed. With `replace` (the default) a later member
 * with a higher score takes the place's item; the home rows keep the first item instead.
 */
export function collapseList<T>(
  list: readonly T[],
  versionOf: (item: T, position: number) => Version<T> | undefined,
  replace = true,
): Collapsed<T> {
  const items: T[] = [];
  // Per place of a group: its best score so far and, from the second member on, the members.
  const scores: number[] = [];
  const memberLists: (T[] | undefined)[] = [];
  const firsts: T[] = [];
  // Group keys are unique per group and already hashed by the grouping: faster than objects.
  const placeOfGroup = new Map<string, number>();
  for (let position = 0; position < list.length; position++) {
    const item = list[position];
    const version = versionOf(item, position);
    const key = version?.group.key;
    if (!version || key == null || version.group.versions.length < 2) {
      items.push(item);
      continue;
    }
    const at = placeOfGroup.get(key);
    if (at === undefined) {
      placeOfGroup.set(key, items.length);
      scores[items.length] = version.score;
      firsts[items.length] = item;
      items.push(item);
      continue;
    }
    const members = memberLists[at];
    if (members) members.push(item);
    else memberLists[at] = [firsts[at], item];
    if (replace && version.score > scores[at]) {
      scores[at] = version.score;
      items[at] = item;
    }
  }
  const members = new Map<T, T[]>();
  memberLists.forEach((list, at) => {
    if (list) members.set(items[at], list);
  });
  return { items, members };
}

/**
 * A film's version: in the grouped list itself found at the film's position, elsewhere (a
 * category's list) through the map by item.
 */
export function filmVersionOf(
  groups: FilmGroups,
): (movie: Movie, position?: number) => Version<Movie> | undefined {
  const inOrder = groups.inOrder ?? [];
  return (movie, position = -1) => {
    const version = inOrder[position];
    return version !== undefined && version.item === movie ? version : groups.byItem.get(movie);
  };
}

export function seriesVersionOf(
  groups: SeriesGroups,
): (series: Series) => Version<Series> | undefined {
  return (series) => groups.byId.get(series.series_id);
}

/** `collapseList` for a displayed film list, memoised per list object and groups. */
export const collapseFilms = memoPerList(
  (list: readonly Movie[], groups: FilmGroups): Collapsed<Movie> =>
    collapseList(list, filmVersionOf(groups)),
);

/** `collapseList` for a displayed series list, memoised per list object and groups. */
export const collapseSeries = memoPerList(
  (list: readonly Series[], groups: SeriesGroups): Collapsed<Series> =>
    collapseList(list, seriesVersionOf(groups)),
);
