// Hydration, run once at start: restores the saved state, then keeps saving it. Any failure
// shows the storage banner and turns saving off for the run, so that a document that could not
// be read is never overwritten.
import type { AppStore } from "../createAppStore";
import { restoreSavedState } from "./restore";
import { createDocumentSerialiser } from "./savedDocument";
import { watchForSaves } from "./saveObserver";
import type { OpenStateFile } from "./stateFile";
import type { PersistenceStatusStore } from "./status";

export interface HydrateOptions {
  /** Whether the current layout offers the "compact" density. */
  compactAllowed?: boolean;
}

/** Answers the function that stops saving (a no-op when saving never started). */
export async function hydrate(
  store: AppStore,
  openStateFile: OpenStateFile,
  status: PersistenceStatusStore,
  options: HydrateOptions = {},
): Promise<() => void> {
  let stop = () => {};
  try {
    const file = await openStateFile();
    if (file) {
      if (file.damaged) throw new Error("Damaged state file");
      const saved = await file.readState();
      if (saved !== undefined)
        restoreSavedState(store, saved, { compactAllowed: options.compactAllowed ?? true });
      const serialise = createDocumentSerialiser();
      stop = watchForSaves(store, file, status, serialise, serialise(store.getState()));
    }
  } catch {
    status.setState({ storageError: true });
  }
  status.setState({ hydrated: true });
  return stop;
}
