// The catalog status a screen shows for one kind. Mounting it loads the kind, and loads it
// again whenever the kind, the active subscription or the source changes; `reload` forces a
// fresh download ("Actualiser").
import { useCallback, useEffect } from "react";
import { useStore } from "zustand";
import { useAppState } from "../state/useAppState";
import {
  catalogLoader,
  catalogLoadStates,
  type CatalogLoadState,
  type CatalogTransfer,
} from "./catalog";
import type { CatalogKind } from "./types";

/** Without the transfer: progress reports must not redraw a whole screen (see `useCatalogTransfer`). */
export interface CatalogStatus extends Omit<CatalogLoadState, "transfer"> {
  /** A load runs while the list is still empty: the full-page loader instead of the small bar. */
  firstLoad: boolean;
  reload(): void;
}

/** The load state of one kind, without starting anything. */
export function useCatalogLoadState(kind: CatalogKind): CatalogLoadState {
  return useStore(catalogLoadStates, (states) => states[kind]);
}

/** How far the kind's transfer is, for the progress display alone. */
export function useCatalogTransfer(kind: CatalogKind): CatalogTransfer {
  return useStore(catalogLoadStates, (states) => states[kind].transfer);
}

export function useCatalogStatus(kind: CatalogKind): CatalogStatus {
  const source = useAppState((state) => state.source);
  const profile = useAppState((state) =>
    state.profiles.find((item) => item.id === state.activeProfileId),
  );
  const loading = useStore(catalogLoadStates, (states) => states[kind].loading);
  const loadedAt = useStore(catalogLoadStates, (states) => states[kind].loadedAt);
  const error = useStore(catalogLoadStates, (states) => states[kind].error);
  const empty = useAppState((state) =>
    kind === "live"
      ? state.liveStreams.length === 0
      : kind === "movies"
        ? state.movies.length === 0
        : state.series.length === 0,
  );
  const { id, baseUrl, username, password } = profile ?? {};
  useEffect(() => {
    void catalogLoader.load(kind);
  }, [kind, source, id, baseUrl, username, password]);
  const reload = useCallback(() => void catalogLoader.load(kind, true), [kind]);
  return { loading, loadedAt, error, firstLoad: source === "xtream" && loading && empty, reload };
}
