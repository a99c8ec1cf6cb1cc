// The search view's content until the full search screen exists: a field and the names of
// the loaded channels, films and series that contain what is typed.
import { Search } from "lucide-react";
import { useCallback, useDeferredValue, useMemo, useState } from "react";
import { useAppState } from "../../../state";
import { useText } from "../../i18n/useText";
import { CatalogGrid } from "../catalog/CatalogGrid";
import { showNotice } from "../notice";

interface Hit {
  key: string;
  name: string;
  kind: string;
}

const MAX_HITS = 500;

function fold(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

export function SearchStart() {
  const t = useText();
  const [query, setQuery] = useState("");
  const deferred = useDeferredValue(query);
  const source = useAppState((s) => s.source);
  const channels = useAppState((s) => s.liveStreams);
  const movies = useAppState((s) => s.movies);
  const series = useAppState((s) => s.series);
  const hits = useMemo(() => {
    const wanted = fold(deferred.trim());
    if (!wanted) return [];
    const found: Hit[] = [];
    const scan = (list: readonly { name: string }[], kind: string, id: (i: number) => string) => {
      for (let i = 0; i < list.length && found.length < MAX_HITS; i++)
        if (fold(list[i].name).includes(wanted))
          found.push({ key: id(i), name: list[i].name, kind });
    };
    scan(channels, t("search.filters.live"), (i) => `l${channels[i].stream_id}`);
    scan(movies, t("search.filters.movies"), (i) => `m${movies[i].stream_id}`);
    scan(series, t("search.filters.series"), (i) => `s${series[i].series_id}`);
    return found;
  }, [deferred, channels, movies, series, t]);

  const renderItem = useCallback(
    (hit: Hit) => (
      <span className="tv-hit">
        <span className="tv-hit__name">{hit.name}</span>
        <span className="tv-hit__kind">{hit.kind}</span>
      </span>
    ),
    [],
  );
  const onSelect = useCallback(() => {
    if (source === "demo") showNotice(t("unavailable"));
  }, [source, t]);

  return (
    <section className="tv-main tv-search" data-tv-region="content" aria-label={t("search")}>
      <label className="tv-search__field">
        <Search aria-hidden="true" />
        <input
          type="search"
          data-testid="search-input"
          value={query}
          placeholder={t("search.fieldHint")}
          aria-label={t("search")}
          onChange={(event) => setQuery(event.target.value)}
        />
      </label>
      <p className="tv-search__hint">{t("search.ignored")}</p>
      {hits.length > 0 && (
        <CatalogGrid
          items={hits}
          identity={(hit) => hit.key}
          memoryKey={`search:${deferred}`}
          grid={false}
          label={t("search")}
          onSelect={onSelect}
          renderItem={renderItem}
        />
      )}
      {deferred.trim() !== "" && hits.length === 0 && (
        <p className="tv-empty">{t("search.noResults", { query: deferred.trim() })}</p>
      )}
    </section>
  );
}
