// React reads the state through selectors: a component re-renders only when the value its
// selector returns changes identity.
import { useStore } from "zustand";
import type { AppState } from "./actions/types";
import { appStore, persistenceStatus } from "./appStore";
import type { PersistenceStatus } from "./persist/status";

export function useAppState<T>(selector: (state: AppState) => T): T {
  return useStore(appStore, selector);
}

export function usePersistenceStatus<T>(selector: (status: PersistenceStatus) => T): T {
  return useStore(persistenceStatus, selector);
}
