// With no source configured, the interface offers the demonstration catalog.
import { ListPlus, PlayCircle } from "lucide-react";
import { appStore } from "../../../state";
import { useText } from "../../i18n/useText";
import { useFocusService } from "../FocusContext";
import { useShell } from "../ShellContext";

export function NoSourceOffer() {
  const t = useText();
  const focus = useFocusService();
  const shell = useShell();
  return (
    <div className="tv-offer" data-testid="no-source">
      <p className="tv-offer__text">{t("quickSourceHelp")}</p>
      <p className="tv-offer__hint">{t("noSource")}</p>
      <button
        type="button"
        className="tv-button tv-button--primary"
        data-testid="try-demo"
        onClick={() => {
          void appStore.getState().loadDemoData();
          focus.enterRegionNextFrame("content");
        }}
      >
        <PlayCircle aria-hidden="true" />
        {t("quickDemo")}
      </button>
      <button
        type="button"
        className="tv-button"
        data-testid="add-subscription"
        onClick={shell.openSubscriptions}
      >
        <ListPlus aria-hidden="true" />
        {t("profile.newProfile")}
      </button>
    </div>
  );
}
