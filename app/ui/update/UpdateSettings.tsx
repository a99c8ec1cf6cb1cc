// The update controls of the settings' About section; nothing when this installation cannot
// update itself.
import { useStore } from "zustand";

import { FRENCH_UPDATE_TEXTS, type UpdateTexts } from "./texts";
import { UpdateStatus } from "./UpdateStatus";
import type { UpdateStore } from "./updateStore";

export function UpdateSettings({
  store,
  texts = FRENCH_UPDATE_TEXTS,
}: {
  store: UpdateStore;
  texts?: UpdateTexts;
}) {
  const supported = useStore(store, (s) => s.supported);
  const checking = useStore(store, (s) => s.checking);
  const offer = useStore(store, (s) => s.available);
  const progress = useStore(store, (s) => s.progress);
  const error = useStore(store, (s) => s.error);
  const upToDate = useStore(store, (s) => s.upToDate);
  if (!supported) return null;
  return (
    <div className="update-settings">
      <button type="button" disabled={checking} onClick={() => void store.getState().check(true)}>
        {texts.check}
      </button>
      {offer && (
        <button
          type="button"
          disabled={progress !== null}
          onClick={() => void store.getState().install()}
        >
          {texts.installVersion(offer.version)}
        </button>
      )}
      {upToDate && <p>{texts.upToDate}</p>}
      <UpdateStatus state={{ progress, error }} texts={texts} />
    </div>
  );
}
