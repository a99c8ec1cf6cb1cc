// The browse screen: categories on the left, the channels of the selected category as a list
// or the films and series as poster grids, all through the grid navigator.
import { RefreshCw, Search } from "lucide-react";
import { useCallback, useMemo, useState } from "react";
import type { CatalogKind, LiveStream, Movie, Series } from "../../../provider/types";
import { useCatalogStatus, type CatalogStatus } from "../../../provider/useCatalogStatus";
import { useAppState } from "../../../state";
import type { View } from "../../../state/records";
import { memoryKey } from "../../focus";
import { useText } from "../../i18n/useText";
import { CatalogGrid } from "../../shell/catalog/CatalogGrid";
import { showNotice } from "../../shell/notice";
import { useShell } from "../../shell/ShellContext";
import { NoSourceOffer } from "../../shell/views/NoSourceOffer";
import { FollowedCatalogLoader, FollowedCatalogUpdateBar, LastUpdate } from "./CatalogProgress";
import { ChannelRow, movieDetail, PosterCard, seriesDetail } from "./cards";
import { CategoryList } from "./CategoryList";
import { identityOf, useBrowseCatalog, type BrowseItem } from "./useBrowseCatalog";

function useNowSeconds(): number {
  // The list shows what is on when it was built; it is rebuilt on every category change.
  const [now] = useState(() => Math.floor(Date.now() / 1000));
  return now;
}

export function BrowseScreen({ kind, view }: { kind: CatalogKind; view: View }) {
  const t = useText();
  const shell = useShell();
  const catalog = useBrowseCatalog(kind);
  const status = useCatalogStatus(kind);
  const source = useAppState((s) => s.source);
  const profileId = useAppState((s) => s.activeProfileId);
  const epg = useAppState((s) => s.epgData);
  const now = useNowSeconds();
  const identity = useMemo(() => identityOf(kind), [kind]);
  const gridKey = memoryKey(source, profileId, view, catalog.selectedId, "browse");

  const selected = catalog.categories.find((c) => c.category_id === catalog.selectedId);
  const heading = selected?.category_name ?? libraryName(catalog.selectedId, t);

  const renderItem = useCallback(
    (item: BrowseItem) => {
      if (kind === "live") {
        const channel = item as LiveStream;
        return (
          <ChannelRow
            channel={channel}
            guide={epg[String(channel.stream_id)]}
            now={now}
            locale={t.locale}
          />
        );
      }
      if (kind === "movies") {
        const movie = item as Movie;
        return (
          <PosterCard
            title={movie.name}
            id={movie.stream_id}
            detail={movieDetail(movie, t)}
            image={movie.stream_icon}
          />
        );
      }
      const series = item as Series;
      return (
        <PosterCard
          title={series.name}
          id={series.series_id}
          detail={seriesDetail(series)}
          image={series.cover}
        />
      );
    },
    [kind, epg, now, t],
  );

  const onSelect = useCallback(() => {
    if (source === "demo") showNotice(t("unavailable"));
  }, [source, t]);

  const count =
    kind === "live"
      ? t("live.channelCount", { n: catalog.items.length })
      : kind === "movies"
        ? catalog.items.length === 1
          ? t("movies.countLabelSingular")
          : t("movies.countLabel", { n: catalog.items.length })
        : catalog.items.length === 1
          ? t("series.singular")
          : t("series.plural", { n: catalog.items.length });

  return (
    <>
      <CategoryList kind={kind} view={view} catalog={catalog} />
      <section className="tv-main" data-tv-region="content" aria-label={t("content")}>
        <header className="tv-main__header">
          <div>
            <p className="tv-main__eyebrow">{t(`nav.${view}` as `nav.${View}`)}</p>
            <h1 className="tv-main__title">{heading}</h1>
          </div>
          <div className="tv-main__actions">
            {kind !== "live" && <span className="tv-main__count">{count}</span>}
            {status.loadedAt !== null && <LastUpdate loadedAt={status.loadedAt} />}
            {status.error && catalog.items.length > 0 && (
              // A failed refresh keeps the list on screen; the reason still has to show.
              <span className="tv-form-error" role="alert" data-testid="catalog-failed">
                {status.error}
              </span>
            )}
            {source === "xtream" && !status.loading && (
              <button
                type="button"
                className="tv-pill"
                data-content-action=""
                data-testid="catalog-reload"
                onClick={status.reload}
              >
                <RefreshCw aria-hidden="true" />
                {t("live.reload")}
              </button>
            )}
            <button
              type="button"
              className="tv-pill"
              data-content-action=""
              onClick={shell.openSearch}
            >
              <Search aria-hidden="true" />
              {t("search")}
            </button>
          </div>
        </header>
        {status.loading && !status.firstLoad && <FollowedCatalogUpdateBar kind={kind} />}
        {source === null ? (
          <NoSourceOffer />
        ) : status.firstLoad ? (
          <FollowedCatalogLoader kind={kind} />
        ) : catalog.items.length === 0 && status.error ? (
          <LoadError status={status} />
        ) : catalog.items.length === 0 ? (
          <p className="tv-empty">{emptyText(kind, t)}</p>
        ) : (
          <CatalogGrid
            key={gridKey}
            items={catalog.items}
            identity={identity}
            memoryKey={gridKey}
            grid={kind !== "live"}
            label={heading}
            onSelect={onSelect}
            renderItem={renderItem}
          />
        )}
      </section>
    </>
  );
}

function LoadError({ status }: { status: CatalogStatus }) {
  const t = useText();
  return (
    <div className="tv-offer" role="alert" data-testid="catalog-error">
      <p className="tv-offer__text">{t("live.loadingError")}</p>
      <p className="tv-offer__hint">{status.error}</p>
      <button type="button" className="tv-button tv-button--primary" onClick={status.reload}>
        <RefreshCw aria-hidden="true" />
        {t("live.retry")}
      </button>
    </div>
  );
}

function libraryName(id: string | null, t: ReturnType<typeof useText>): string {
  if (id === "favorites") return t("favorites");
  if (id === "history") return t("history");
  if (id === "new") return t("newCategory");
  if (id === "kept") return t("keptTitle");
  return t("live.allCategories");
}

function emptyText(kind: CatalogKind, t: ReturnType<typeof useText>): string {
  if (kind === "live") return t("live.noChannels");
  if (kind === "movies") return t("movies.noMovies");
  return t("seriesEmpty");
}
