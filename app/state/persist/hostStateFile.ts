// The state file kept by the native host. Outside the host the state is not persisted at all.
import { isHost } from "../../host/bridge";
import { openStore } from "../../host/store";
import { STATE_FILE_NAME, STATE_KEY, type OpenStateFile } from "./stateFile";

export const openHostStateFile: OpenStateFile = async () => {
  if (!isHost()) return null;
  const store = await openStore(STATE_FILE_NAME);
  return {
    damaged: store.damaged !== null,
    readState: () => store.get(STATE_KEY),
    async writeState(text) {
      await store.set(STATE_KEY, text);
      await store.save();
    },
  };
};
