// Saves the state document after every change of a saved field. Texts are written in the order
// of the changes through one chain, so a later state is never overwritten by an earlier write.
import type { AppStore } from "../createAppStore";
import { savedFieldsChanged, serialiseState } from "./savedDocument";
import type { StateFile } from "./stateFile";
import type { PersistenceStatusStore } from "./status";

/** Starts saving; answers the function that stops it. */
export function watchForSaves(
  store: AppStore,
  file: StateFile,
  status: PersistenceStatusStore,
  lastSavedText: string,
): () => void {
  let lastSaved = lastSavedText;
  let chain: Promise<void> = Promise.resolve();
  return store.subscribe((next, previous) => {
    if (!savedFieldsChanged(next, previous)) return;
    const text = serialiseState(next);
    if (text === lastSaved) return;
    lastSaved = text;
    chain = chain.then(() =>
      file.writeState(text).then(
        () => status.setState({ storageError: false }),
        () => {
          // The next change writes the whole document again.
          lastSaved = "";
          status.setState({ storageError: true });
        },
      ),
    );
  });
}
