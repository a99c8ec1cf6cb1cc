// The update offer over the screens. Checks start once the saved state is restored (the shell
// only mounts then); the offer waits while something plays or another modal dialog is open,
// since a modal dialog leaves everything else unreachable.
import { useEffect } from "react";
import { useAppState } from "../../state";
import { useText } from "../i18n/useText";
import { UpdateDialog } from "../update";
import { translatedUpdateTexts } from "../update/translatedTexts";
import { appUpdates } from "./appUpdates";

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
  const playing = useAppState((s) => s.player.url !== null);
  useUpdateChecks();
  if (waiting) return null;
  return (
    <UpdateDialog
      store={appUpdates()}
      playing={playing}
      locale={t.locale}
      texts={translatedUpdateTexts(t)}
    />
  );
}
