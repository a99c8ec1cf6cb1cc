// The entry of received data (and of a switched viewer's data) into the state.
import type { ActionContext } from "./context";
import { withFilteredLists } from "./context";
import type { SyncActions } from "./types";

export function syncActions({ set }: ActionContext): SyncActions {
  return {
    applySyncPatch: (patch) => set((state) => withFilteredLists(state, patch)),
  };
}
