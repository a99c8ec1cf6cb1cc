// What the browse screen shows for one catalog kind: its categories, the items of the
// selected one and the action that selects another.
import type { Category, CatalogKind, LiveStream, Movie, Series } from "../../../provider/types";
import { appStore, useAppState } from "../../../state";

export type BrowseItem = LiveStream | Movie | Series;

export interface BrowseCatalog {
  categories: Category[];
  items: readonly BrowseItem[];
  selectedId: string | null;
  /** Whether the catalog has dated items (the "Nouveautés" entry). */
  hasDates: boolean;
}

export function useBrowseCatalog(kind: CatalogKind): BrowseCatalog {
  const categories = useAppState((s) =>
    kind === "live" ? s.liveCategories : kind === "movies" ? s.movieCategories : s.seriesCategories,
  );
  const items = useAppState((s) =>
    kind === "live" ? s.filteredStreams : kind === "movies" ? s.filteredMovies : s.filteredSeries,
  );
  const selectedId = useAppState((s) =>
    kind === "live"
      ? s.selectedCategoryId
      : kind === "movies"
        ? s.selectedMovieCategoryId
        : s.selectedSeriesCategoryId,
  );
  const hasDates = useAppState((s) =>
    kind === "movies"
      ? s.movies.some((movie) => movie.added !== undefined)
      : kind === "series" && s.series.some((series) => series.last_modified !== undefined),
  );
  return { categories, items, selectedId, hasDates };
}

export function selectCategory(kind: CatalogKind, id: string | null): void {
  const state = appStore.getState();
  if (kind === "live") state.setSelectedCategoryId(id);
  else if (kind === "movies") state.setSelectedMovieCategoryId(id);
  else state.setSelectedSeriesCategoryId(id);
}

/** The identity of an item of the kind: the series id for series, else the stream id. */
export function identityOf(kind: CatalogKind): (item: BrowseItem) => number {
  return kind === "series"
    ? (item) => (item as Series).series_id
    : (item) => (item as LiveStream | Movie).stream_id;
}
