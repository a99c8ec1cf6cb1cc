// How far each catalog kind has loaded: a small store beside the application state, not saved.
import { createStore, type StoreApi } from "zustand/vanilla";
import type { CatalogKind } from "../types";

export type TransferPhase = "reading" | "connecting" | "downloading" | "processing";

export interface CatalogTransfer {
  phase: TransferPhase;
  /** Bytes received so far. */
  received: number;
  /** Announced size, when known. */
  total?: number;
}

export interface CatalogLoadState {
  loading: boolean;
  /** Milliseconds of the last successful load or of the saved copy accepted as current. */
  loadedAt: number | null;
  error: string | null;
  transfer: CatalogTransfer;
}

export type CatalogLoadStates = Record<CatalogKind, CatalogLoadState>;
export type CatalogLoadStore = StoreApi<CatalogLoadStates>;

export function initialLoadState(): CatalogLoadState {
  return {
    loading: false,
    loadedAt: null,
    error: null,
    transfer: { phase: "connecting", received: 0 },
  };
}

export function initialLoadStates(): CatalogLoadStates {
  return { live: initialLoadState(), movies: initialLoadState(), series: initialLoadState() };
}

export function createCatalogLoadStore(): CatalogLoadStore {
  return createStore<CatalogLoadStates>()(() => initialLoadStates());
}

/** Changes one kind's record, leaving the other kinds identical. */
export function patchLoadState(
  store: CatalogLoadStore,
  kind: CatalogKind,
  change: Partial<CatalogLoadState>,
): void {
  store.setState(
    (states) => ({ [kind]: { ...states[kind], ...change } }) as Partial<CatalogLoadStates>,
  );
}
