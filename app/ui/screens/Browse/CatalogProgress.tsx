// How far the catalog of the screen has loaded: the full-page loader while the list is still
// empty, a thin bar over the list while it refreshes, and the time of the last update.
import { useState } from "react";
import {
  BAR_LABEL,
  FULL_PAGE_TITLE,
  lastUpdateForm,
  PHASE_TEXT,
  receivedMegabytes,
  transferPercent,
  type CatalogTransfer,
} from "../../../provider/catalog";
import type { CatalogKind } from "../../../provider/types";
import { useCatalogTransfer } from "../../../provider/useCatalogStatus";
import { formatDate, formatNumber, formatTime } from "../../i18n";
import { useText } from "../../i18n/useText";

type Translate = ReturnType<typeof useText>;

/** The phase text, with the amount received when the size is unknown ("12,5 Mo reçus"). */
function phaseLine(transfer: CatalogTransfer, t: Translate): string {
  const phase = t(PHASE_TEXT[transfer.phase]);
  if (transfer.phase !== "downloading" || transfer.total || transfer.received === 0) return phase;
  const amount = formatNumber(t.locale, receivedMegabytes(transfer.received), {
    maximumFractionDigits: 1,
  });
  return `${phase} ${amount} ${t("catalog.megabytes")} ${t("catalog.received")}`;
}

function Meter({ percent, label }: { percent: number | null; label: string }) {
  return (
    <div
      className="tv-progress"
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent ?? undefined}
      data-indeterminate={percent === null ? "" : undefined}
    >
      <div className="tv-progress__fill" style={{ width: `${percent ?? 100}%` }} />
    </div>
  );
}

export function CatalogLoader({
  kind,
  transfer,
}: {
  kind: CatalogKind;
  transfer: CatalogTransfer;
}) {
  const t = useText();
  const title = t(FULL_PAGE_TITLE[kind]);
  return (
    <div className="tv-catalog-loader" data-testid="catalog-loader" aria-live="polite">
      <h2 className="tv-catalog-loader__title">{title}</h2>
      <p className="tv-catalog-loader__phase">{phaseLine(transfer, t)}</p>
      <Meter percent={transferPercent(transfer)} label={title} />
      <p className="tv-catalog-loader__hint">{t("catalog.firstTime")}</p>
    </div>
  );
}

export function CatalogUpdateBar({
  kind,
  transfer,
}: {
  kind: CatalogKind;
  transfer: CatalogTransfer;
}) {
  const t = useText();
  const label = t(BAR_LABEL[kind]);
  return (
    <div className="tv-catalog-bar" data-testid="catalog-bar" aria-live="polite">
      <span className="tv-catalog-bar__label">
        {label} <span className="tv-catalog-bar__phase">{phaseLine(transfer, t)}</span>
      </span>
      <Meter percent={transferPercent(transfer)} label={label} />
    </div>
  );
}

/** "À jour · 20:05" when loaded today, else "À jour · 5 janv.". */
export function LastUpdate({ loadedAt }: { loadedAt: number }) {
  const t = useText();
  // Read when the screen is drawn; the screen is rebuilt on every view change.
  const [now] = useState(() => Date.now());
  const text =
    lastUpdateForm(loadedAt, now) === "time"
      ? t("catalog.updatedToday", { time: formatTime(t.locale, loadedAt) })
      : t("catalog.updatedOn", { date: formatDate(t.locale, loadedAt, "dayMonthShort") });
  return (
    <span className="tv-main__updated" data-testid="catalog-updated">
      {text}
    </span>
  );
}

/** The loader and the bar following the transfer themselves, so the screen is not redrawn. */
export function FollowedCatalogLoader({ kind }: { kind: CatalogKind }) {
  return <CatalogLoader kind={kind} transfer={useCatalogTransfer(kind)} />;
}

export function FollowedCatalogUpdateBar({ kind }: { kind: CatalogKind }) {
  return <CatalogUpdateBar kind={kind} transfer={useCatalogTransfer(kind)} />;
}
