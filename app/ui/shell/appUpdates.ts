// The program's one update store, made on first use so that merely importing the shell talks
// to no host; the settings' About section reads the same store.
import { createAppUpdateStore, type UpdateStore } from "../update";

let store: UpdateStore | null = null;

export function appUpdates(): UpdateStore {
  store ??= createAppUpdateStore();
  return store;
}
