// The keys of the interface, in short.
import { useRef } from "react";
import { Dialog } from "../dialog/Dialog";
import { useText } from "../i18n/useText";

export function HelpDialog({ onClose }: { onClose(): void }) {
  const t = useText();
  const ok = useRef<HTMLButtonElement>(null);
  return (
    <Dialog title={t("help")} onClose={onClose} initialFocus={ok} className="tv-help">
      <p className="tv-help__text">{t("helpText")}</p>
      <ul className="tv-help__keys">
        <li>{t("controls.arrows")}</li>
        <li>{t("controls.enter")}</li>
        <li>{t("controls.escape")}</li>
        <li>
          <kbd>{t("controls.fullscreenHint")}</kbd> {t("player.fullscreen")}
        </li>
      </ul>
      <div className="tv-dialog__actions">
        <button ref={ok} type="button" className="tv-button tv-button--primary" onClick={onClose}>
          {t("linkOk")}
        </button>
      </div>
    </Dialog>
  );
}
