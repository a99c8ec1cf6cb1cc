// What every group of actions receives: the store's own update and read functions and the
// options the store was made with.
import type { StoreApi } from "zustand/vanilla";
import type { AppData, InitialOptions } from "../appData";
import { filterMovies, filterSeries, filterStreams } from "../rules/filtered";
import type { AppState, DemoCatalog } from "./types";

export interface AppStoreOptions extends InitialOptions {
  /** Loads the demonstration catalog; without it, choosing the demonstration loads nothing. */
  loadDemoCatalog?: () => Promise<DemoCatalog>;
  /** Called with the interface language whenever it is set (the document's language attribute). */
  applyLocale?: (locale: AppData["locale"]) => void;
}

export interface ActionContext {
  set: StoreApi<AppState>["setState"];
  get: () => AppState;
  options: AppStoreOptions;
}

/** The patch plus the three filtered lists recomputed from the state with the patch merged. */
export function withFilteredLists(state: AppData, patch: Partial<AppData>): Partial<AppData> {
  const merged = { ...state, ...patch };
  return {
    ...patch,
    filteredStreams: filterStreams(merged),
    filteredMovies: filterMovies(merged),
    filteredSeries: filterSeries(merged),
  };
}
