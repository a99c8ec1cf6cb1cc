// The offer of a new version, shown over everything until installed or postponed.
import { useEffect, useId, useRef, type KeyboardEvent } from "react";
import { useStore } from "zustand";

import { isUpdateDialogShown } from "./presentation";
import { ReleaseNotes } from "./ReleaseNotes";
import { FRENCH_UPDATE_TEXTS, type UpdateTexts } from "./texts";
import { UpdateStatus } from "./UpdateStatus";
import type { UpdateStore } from "./updateStore";

const CLOSE_KEYS = new Set(["Escape", "Back", "GoBack", "BrowserBack"]);

export interface UpdateDialogProps {
  store: UpdateStore;
  /** Something plays: the dialog waits, unless an installation already runs. */
  playing: boolean;
  locale: string;
  texts?: UpdateTexts;
}

export function UpdateDialog({
  store,
  playing,
  locale,
  texts = FRENCH_UPDATE_TEXTS,
}: UpdateDialogProps) {
  const offer = useStore(store, (s) => s.available);
  const later = useStore(store, (s) => s.later);
  const progress = useStore(store, (s) => s.progress);
  const error = useStore(store, (s) => s.error);
  const shown = isUpdateDialogShown({ available: offer, later, progress }, playing);
  if (!shown || !offer) return null;
  return (
    <UpdateDialogBody
      store={store}
      version={offer.version}
      notes={offer.notes}
      progress={progress}
      error={error}
      locale={locale}
      texts={texts}
    />
  );
}

interface BodyProps {
  store: UpdateStore;
  version: string;
  notes: Record<string, string>;
  progress: number | null;
  error: ReturnType<UpdateStore["getState"]>["error"];
  locale: string;
  texts: UpdateTexts;
}

function UpdateDialogBody({ store, version, notes, progress, error, locale, texts }: BodyProps) {
  const titleId = useId();
  const installRef = useRef<HTMLButtonElement>(null);
  const busy = progress !== null;

  // "Installer" takes the focus when the dialog opens.
  useEffect(() => installRef.current?.focus(), []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (!CLOSE_KEYS.has(event.key)) return;
    event.preventDefault();
    event.stopPropagation();
    // Closing counts as "Plus tard"; an installation under way cannot be dismissed.
    if (!busy) store.getState().postpone();
  };

  return (
    <div className="update-dialog-backdrop">
      <div
        className="update-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-tv-region="update-dialog"
        onKeyDown={onKeyDown}
      >
        <h2 id={titleId}>{texts.title(version)}</h2>
        <ReleaseNotes notes={notes} locale={locale} />
        <UpdateStatus state={{ progress, error }} texts={texts} />
        <div className="update-dialog__actions">
          <button
            ref={installRef}
            type="button"
            disabled={busy}
            onClick={() => void store.getState().install()}
          >
            {texts.install}
          </button>
          <button type="button" disabled={busy} onClick={() => store.getState().postpone()}>
            {texts.later}
          </button>
        </div>
        {!busy && error === "" && <p className="update-dialog__hint">{texts.hint}</p>}
      </div>
    </div>
  );
}
