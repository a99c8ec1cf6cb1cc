// Catalog lists, selections and the current view. A filtered list is recomputed only when its
// own inputs change, from indexes built once per list.
import { filterMovies, filterSeries, filterStreams } from "../rules/filtered";
import type { ActionContext } from "./context";
import type { CatalogActions } from "./types";

export function catalogActions({ set }: ActionContext): CatalogActions {
  return {
    setLiveStreams: (liveStreams) =>
      set((state) => ({ liveStreams, filteredStreams: filterStreams({ ...state, liveStreams }) })),
    setMovies: (movies) =>
      set((state) => ({ movies, filteredMovies: filterMovies({ ...state, movies }) })),
    setSeries: (series) =>
      set((state) => ({ series, filteredSeries: filterSeries({ ...state, series }) })),

    setSelectedCategoryId: (selectedCategoryId) =>
      set((state) => ({
        selectedCategoryId,
        filteredStreams: filterStreams({ ...state, selectedCategoryId }),
      })),
    setSelectedMovieCategoryId: (selectedMovieCategoryId) =>
      set((state) => ({
        selectedMovieCategoryId,
        filteredMovies: filterMovies({ ...state, selectedMovieCategoryId }),
      })),
    setSelectedSeriesCategoryId: (selectedSeriesCategoryId) =>
      set((state) => ({
        selectedSeriesCategoryId,
        filteredSeries: filterSeries({ ...state, selectedSeriesCategoryId }),
      })),

    setEpgData: (streamId, data) =>
      set((state) => ({ epgData: { ...state.epgData, [String(streamId)]: data } })),
    setSeriesNews: (seriesNews) =>
      set((state) =>
        state.selectedSeriesCategoryId === "history"
          ? { seriesNews, filteredSeries: filterSeries({ ...state, seriesNews }) }
          : { seriesNews },
      ),
    setView: (view) =>
      set((state) => {
        if (view !== "live" || state.selectedCategoryId !== "kept") return { view };
        const selectedCategoryId = null;
        return {
          view,
          selectedCategoryId,
          filteredStreams: filterStreams({ ...state, selectedCategoryId }),
        };
      }),
  };
}
