// The categories panel of the browse screen: search, the library entries, the provider's
// categories and the refresh action. Focusing an entry selects it; OK goes to the content.
import { RefreshCw, Search } from "lucide-react";
import { useLayoutEffect, useRef } from "react";
import type { CatalogKind } from "../../../provider/types";
import { appStore, useAppState } from "../../../state";
import type { View } from "../../../state/records";
import { memoryKey } from "../../focus";
import { useText } from "../../i18n/useText";
import { useFocusService } from "../../shell/FocusContext";
import { useShell } from "../../shell/ShellContext";
import { selectCategory, type BrowseCatalog } from "./useBrowseCatalog";

interface Entry {
  id: string | null;
  label: string;
}

function CategoryButton({
  entry,
  selected,
  kind,
}: {
  entry: Entry;
  selected: boolean;
  kind: CatalogKind;
}) {
  const focus = useFocusService();
  return (
    <button
      type="button"
      className="tv-category"
      data-tv-selected={selected ? "true" : undefined}
      aria-current={selected ? "true" : undefined}
      onFocus={() => {
        if (!selected) selectCategory(kind, entry.id);
      }}
      onClick={() => {
        selectCategory(kind, entry.id);
        focus.enterRegionNextFrame("content");
      }}
    >
      {entry.label}
    </button>
  );
}

export function CategoryList({
  kind,
  view,
  catalog,
}: {
  kind: CatalogKind;
  view: View;
  catalog: BrowseCatalog;
}) {
  const t = useText();
  const shell = useShell();
  const focus = useFocusService();
  const source = useAppState((s) => s.source);
  const profileId = useAppState((s) => s.activeProfileId);
  const scroller = useRef<HTMLDivElement>(null);
  const scrollKey = memoryKey(source, profileId, kind, "category-scroll");

  useLayoutEffect(() => {
    if (scroller.current) scroller.current.scrollTop = focus.memory.read(scrollKey).top;
  }, [focus, scrollKey]);

  const library: Entry[] = [{ id: null, label: t("live.allCategories") }];
  if (kind !== "live" && catalog.hasDates) library.push({ id: "new", label: t("newCategory") });
  library.push({ id: "favorites", label: t("favorites") });
  library.push({ id: "history", label: t("history") });
  if (view === "replay") library.push({ id: "kept", label: t("keptTitle") });
  const sourceEntries = catalog.categories.map((c) => ({
    id: c.category_id,
    label: c.category_name,
  }));

  return (
    <aside className="tv-categories" data-tv-region="categories" aria-label={t("categories")}>
      <div
        className="tv-categories__scroll"
        ref={scroller}
        onScroll={(event) => focus.memory.write(scrollKey, { top: event.currentTarget.scrollTop })}
      >
        <button
          type="button"
          className="tv-category tv-category--search"
          onClick={shell.openSearch}
        >
          <Search aria-hidden="true" className="tv-category__icon" />
          {t("search")}
        </button>
        <h3 className="tv-categories__title">{t("library")}</h3>
        {library.map((entry) => (
          <CategoryButton
            key={entry.id ?? "all"}
            entry={entry}
            kind={kind}
            selected={entry.id === catalog.selectedId}
          />
        ))}
        {sourceEntries.length > 0 && <h3 className="tv-categories__title">{t("provider")}</h3>}
        {sourceEntries.map((entry) => (
          <CategoryButton
            key={entry.id}
            entry={entry}
            kind={kind}
            selected={entry.id === catalog.selectedId}
          />
        ))}
        {source === "demo" && (
          <button
            type="button"
            className="tv-category tv-category--action"
            data-tv-not-first=""
            onClick={() => void appStore.getState().loadDemoData()}
          >
            <RefreshCw aria-hidden="true" className="tv-category__icon" />
            {t("live.reload")}
          </button>
        )}
      </div>
    </aside>
  );
}
