// The settings view's content until the full settings screen exists: the text size of this
// device and the demonstration source.
import { MonitorSmartphone, PlayCircle } from "lucide-react";
import { appStore, useAppState } from "../../../state";
import type { Density } from "../../../state/records";
import { useText } from "../../i18n/useText";
import { phoneLayoutNow } from "../textScale";

const DENSITIES: readonly { value: Density; label: "compact" | "auto" | "large" | "xlarge" }[] = [
  { value: "compact", label: "compact" },
  { value: "auto", label: "auto" },
  { value: "large", label: "large" },
  { value: "xlarge", label: "xlarge" },
];

export function SettingsStart() {
  const t = useText();
  const density = useAppState((s) => s.displayDensity);
  const source = useAppState((s) => s.source);
  const phone = phoneLayoutNow();
  const choices = DENSITIES.filter((d) => !(phone && d.value === "compact"));
  const shown = phone && density === "compact" ? "auto" : density;
  return (
    <>
      <aside className="tv-categories" data-tv-region="categories" aria-label={t("categories")}>
        <div className="tv-categories__scroll">
          <h3 className="tv-categories__title">{t("settings.title")}</h3>
          <button type="button" className="tv-category" data-tv-selected="true" aria-current="true">
            <MonitorSmartphone aria-hidden="true" className="tv-category__icon" />
            {t("settingsDisplay")}
          </button>
        </div>
      </aside>
      <section className="tv-main tv-settings" data-tv-region="settings" aria-label={t("settings")}>
        <h1 className="tv-main__title">{t("settingsDisplay")}</h1>
        <div className="tv-setting">
          <h2 className="tv-setting__title">{t("display")}</h2>
          <p className="tv-setting__help">{t("scaleHelp")}</p>
          <div className="tv-segmented" role="group" aria-label={t("display")}>
            {choices.map((choice) => (
              <button
                key={choice.value}
                type="button"
                className="tv-segmented__option"
                aria-pressed={shown === choice.value}
                onClick={() => appStore.getState().setDisplayDensity(choice.value)}
              >
                {t(choice.label)}
              </button>
            ))}
          </div>
        </div>
        {source !== "demo" && (
          <div className="tv-setting">
            <h2 className="tv-setting__title">{t("settings.profiles")}</h2>
            <p className="tv-setting__help">{t("quickSourceHelp")}</p>
            <button
              type="button"
              className="tv-button"
              onClick={() => void appStore.getState().loadDemoData()}
            >
              <PlayCircle aria-hidden="true" />
              {t("quickDemo")}
            </button>
          </div>
        )}
      </section>
    </>
  );
}
