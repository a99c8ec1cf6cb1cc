// The two flags of hydration: whether the interface may be shown, and whether local saving is
// failing (shown as a banner at the top of the window).
import { createStore, type StoreApi } from "zustand/vanilla";

export interface PersistenceStatus {
  hydrated: boolean;
  storageError: boolean;
}

export type PersistenceStatusStore = StoreApi<PersistenceStatus>;

export function createPersistenceStatus(): PersistenceStatusStore {
  return createStore<PersistenceStatus>()(() => ({ hydrated: false, storageError: false }));
}
