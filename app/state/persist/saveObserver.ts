// Saves the state document after every change of a saved field. Writes to the file go one at a
// time in the order of the changes, so a later state is never overwritten by an earlier write.
// While a write runs, only the newest waiting text is kept: the texts in between would be
// overwritten at once, and a burst of changes must not hold a copy of the document per change.
import type { AppState } from "../actions/types";
import type { AppStore } from "../createAppStore";
import { documentText, sameDocument, savedFieldsChanged } from "./savedDocument";
import type { StateFile } from "./stateFile";
import type { PersistenceStatusStore } from "./status";

/** Starts saving; answers the function that stops it. */
export function watchForSaves(
  store: AppStore,
  file: StateFile,
  status: PersistenceStatusStore,
  serialise: (state: AppState) => string[],
  lastSavedMembers: readonly string[],
): () => void {
  let lastSaved = lastSavedMembers;
  let writing = false;
  let waiting: readonly string[] | null = null;

  const writeNext = async () => {
    writing = true;
    // Writing starts after the action that changed the state has returned; further changes in
    // the same task only replace the waiting document.
    await Promise.resolve();
    while (waiting !== null) {
      // The text is built only for the document actually written.
      const text = documentText(waiting);
      waiting = null;
      try {
        await file.writeState(text);
        status.setState({ storageError: false });
      } catch {
        // The next change writes the whole document again.
        lastSaved = [];
        status.setState({ storageError: true });
      }
    }
    writing = false;
  };

  return store.subscribe((next, previous) => {
    if (!savedFieldsChanged(next, previous)) return;
    const members = serialise(next);
    if (sameDocument(members, lastSaved)) return;
    lastSaved = members;
    waiting = members;
    if (!writing) void writeNext();
  });
}
