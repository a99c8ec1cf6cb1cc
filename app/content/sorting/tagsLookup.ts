import type { Movie, Series } from "../../provider/types";
import type { CatalogItem } from "./itemFields";
import { filmVersionOf, type FilmGroups, type SeriesGroups } from "../grouping";
import type { VersionTags } from "../titles";
import type { TagsLookup } from "./filterList";

const filmLookups = new WeakMap<FilmGroups, TagsLookup<Movie>>();
const seriesLookups = new WeakMap<SeriesGroups, TagsLookup<Series>>();

/**
 * The tags lookup of film groups; one function per groups object, so filter memos hold. In the
 * grouped list itself a film's version is found at its position, without a map lookup.
 */
export function filmTagsLookup(groups: FilmGroups): TagsLookup<Movie> {
  let lookup = filmLookups.get(groups);
  if (!lookup) {
    const versionOf = filmVersionOf(groups);
    lookup = (movie, position): VersionTags | undefined => versionOf(movie, position)?.tags;
    filmLookups.set(groups, lookup);
  }
  return lookup;
}

export function seriesTagsLookup(groups: SeriesGroups): TagsLookup<Series> {
  let lookup = seriesLookups.get(groups);
  if (!lookup) {
    lookup = (series): VersionTags | undefined => groups.byId.get(series.series_id)?.tags;
    seriesLookups.set(groups, lookup);
  }
  return lookup;
}

/** A lookup for lists without groups: every item reads its own name. */
export const noGroupTags: TagsLookup<CatalogItem> = () => undefined;
