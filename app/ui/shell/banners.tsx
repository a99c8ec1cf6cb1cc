// The strips above everything: storage unavailable, full screen refused.
import { X } from "lucide-react";
import { useStore } from "zustand";
import { usePersistenceStatus } from "../../state";
import { useText } from "../i18n/useText";
import type { FullscreenToggle } from "./fullscreen";

export function StorageAlert() {
  const t = useText();
  const failed = usePersistenceStatus((status) => status.storageError);
  if (!failed) return null;
  return (
    <div className="tv-alert" role="alert" data-testid="storage-alert">
      {t("settings.storageError")}
    </div>
  );
}

export function FullscreenBanner({ toggle }: { toggle: FullscreenToggle }) {
  const t = useText();
  const failed = useStore(toggle.state, (state) => state.failed);
  if (!failed) return null;
  return (
    <div className="tv-alert tv-alert--dismissable" role="alert">
      <span>{t("controls.fullscreenError")}</span>
      <button
        type="button"
        className="tv-icon-button"
        aria-label={t("controls.close")}
        title={t("controls.close")}
        onClick={() => toggle.dismissFailure()}
      >
        <X aria-hidden="true" />
      </button>
    </div>
  );
}
