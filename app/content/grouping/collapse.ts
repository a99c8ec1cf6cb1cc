// One card per work in a displayed list: later versions of a group join the first one's place.
import type { Movie, Series } from "../../provider/types";
import type { FilmGroups, SeriesGroups, Version } from "./types";

export interface Collapsed<T> {
  /** One item per group, in list order. */
  items: T[];
  /** For each shown item whose group has several members in the list: the members in list order. */
  members: Map<T, T[]>;
}

interface Place<T> {
  item: T;
  score: number;
  members: T[];
}

/**
 * Collapses a film or series list as displayed. With `replace` (the default) a later member
 * with a higher score takes the place's item; the home rows keep the first item instead.
 */
export function collapseList<T>(
  list: readonly T[],
  versionOf: (item: T) => Version<T> | undefined,
  replace = true,
): Collapsed<T> {
  const items: T[] = [];
  const places: (Place<T> | undefined)[] = [];
  const placeOfGroup = new Map<object, number>();
  for (const item of list) {
    const version = versionOf(item);
    const group = version?.group;
    if (!version || !group || group.key === null || group.versions.length < 2) {
      items.push(item);
      places.push(undefined);
      continue;
    }
    const at = placeOfGroup.get(group);
    if (at === undefined) {
      placeOfGroup.set(group, items.length);
      items.push(item);
      places.push({ item, score: version.score, members: [item] });
      continue;
    }
    const place = places[at]!;
    place.members.push(item);
    if (replace && version.score > place.score) {
      place.item = item;
      place.score = version.score;
      items[at] = item;
    }
  }
  const members = new Map<T, T[]>();
  for (const place of places) {
    if (place && place.members.length > 1) members.set(place.item, place.members);
  }
  return { items, members };
}

const filmMemo = new WeakMap<readonly Movie[], { groups: FilmGroups; result: Collapsed<Movie> }>();
const seriesMemo = new WeakMap<
  readonly Series[],
  { groups: SeriesGroups; result: Collapsed<Series> }
>();

export function filmVersionOf(groups: FilmGroups): (movie: Movie) => Version<Movie> | undefined {
  return (movie) => groups.byItem.get(movie);
}

export function seriesVersionOf(
  groups: SeriesGroups,
): (series: Series) => Version<Series> | undefined {
  return (series) => groups.byId.get(series.series_id);
}

/** `collapseList` for a displayed film list, memoised per list object and groups. */
export function collapseFilms(list: readonly Movie[], groups: FilmGroups): Collapsed<Movie> {
  const hit = filmMemo.get(list);
  if (hit && hit.groups === groups) return hit.result;
  const result = collapseList(list, filmVersionOf(groups));
  filmMemo.set(list, { groups, result });
  return result;
}

/** `collapseList` for a displayed series list, memoised per list object and groups. */
export function collapseSeries(list: readonly Series[], groups: SeriesGroups): Collapsed<Series> {
  const hit = seriesMemo.get(list);
  if (hit && hit.groups === groups) return hit.result;
  const result = collapseList(list, seriesVersionOf(groups));
  seriesMemo.set(list, { groups, result });
  return result;
}
