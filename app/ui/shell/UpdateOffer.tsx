// The update offer over the screens. Checks start once the saved state is restored (the shell
// only mounts then); the offer waits while something plays or another modal dialog is open,
// since a modal dialog leaves everything else unreachable. While shown it counts as an open
// dialog, so the screens' key handling stays out and the arrows move between its buttons.
import { useEffect, useRef, type KeyboardEvent } from "react";
import { useStore } from "zustand";
import { useAppState } from "../../state";
import { pushDialog, removeDialog } from "../dialog/dialogStack";
import { useText } from "../i18n/useText";
import { isUpdateDialogShown, UpdateDialog } from "../update";
import { translatedUpdateTexts } from "../update/translatedTexts";
import { appUpdates } from "./appUpdates";
import { useFocusService } from "./FocusContext";

function useUpdateChecks(): void {
  useEffect(() => {
    let stop: (() => void) | null = null;
    let gone = false;
    void appUpdates()
      .getState()
      .start()
      .then((stopChecks) => {
        if (gone) stopChecks();
        else stop = stopChecks;
      });
    return () => {
      gone = true;
      stop?.();
    };
  }, []);
}

export function UpdateOffer({ waiting }: { waiting: boolean }) {
  const t = useText();
  const focus = useFocusService();
  const box = useRef<HTMLDivElement>(null);
  const playing = useAppState((s) => s.player.url !== null);
  const shown = useStore(appUpdates(), (s) => !waiting && isUpdateDialogShown(s, playing));
  useUpdateChecks();

  useEffect(() => {
    const element = box.current;
    if (!shown || !element) return;
    pushDialog({ element, opener: document.activeElement });
    return () => void removeDialog(element);
  }, [shown]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const key = event.key;
    if (!key.startsWith("Arrow")) return;
    event.preventDefault();
    if (key === "ArrowLeft" || key === "ArrowRight") focus.rowMove(event.currentTarget, key);
    else focus.spatialMove(event.currentTarget, key);
  };

  if (waiting) return null;
  return (
    <div ref={box} className="tv-update-offer" onKeyDown={onKeyDown}>
      <UpdateDialog
        store={appUpdates()}
        playing={playing}
        locale={t.locale}
        texts={translatedUpdateTexts(t)}
      />
    </div>
  );
}
