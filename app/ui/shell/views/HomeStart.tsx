// The home view's content until the home rows exist: the way into each catalog, or the
// demonstration offer when no source is configured.
import { useAppState } from "../../../state";
import { useText } from "../../i18n/useText";
import { useShell } from "../ShellContext";
import { MENU_ITEMS } from "../views";
import { NoSourceOffer } from "./NoSourceOffer";

const SHORTCUTS = MENU_ITEMS.filter((item) =>
  ["live", "replay", "movies", "series"].includes(item.view),
);

export function HomeStart() {
  const t = useText();
  const shell = useShell();
  const source = useAppState((s) => s.source);
  return (
    <section className="tv-main tv-home" data-tv-region="content" aria-label={t("nav.home")}>
      <header className="tv-home__hero">
        <p className="tv-main__eyebrow">{t("nav.home")}</p>
        <h1 className="tv-home__title">{t("app.title")}</h1>
        <p className="tv-home__tagline">{t("app.tagline")}</p>
        {source === "demo" && <p className="tv-home__note">{t("player.demoHint")}</p>}
      </header>
      {source === null ? (
        <NoSourceOffer />
      ) : (
        <div className="tv-home__tiles">
          {SHORTCUTS.map(({ view, label, Icon }) => (
            <button
              key={view}
              type="button"
              className="tv-tile"
              onClick={() => shell.chooseView(view)}
            >
              <Icon aria-hidden="true" className="tv-tile__icon" />
              <span className="tv-tile__label">{t(label)}</span>
            </button>
          ))}
        </div>
      )}
    </section>
  );
}
