// How one channel or one title looks in the browse screen's list and grids.
import { memo } from "react";
import type { ChannelGuide, LiveStream, Movie, Series } from "../../../provider/types";
import { formatTime } from "../../i18n";
import type { Translate } from "../../i18n";

/** A hue from the id, so that each generated poster keeps its own colour. */
function hueOf(id: number): number {
  return (id * 47) % 360;
}

export const ChannelRow = memo(function ChannelRow({
  channel,
  guide,
  now,
  locale,
}: {
  channel: LiveStream;
  guide: ChannelGuide | undefined;
  now: number;
  locale: Translate["locale"];
}) {
  const programme = guide?.events.find(
    (event) => event.start_timestamp <= now && now < event.stop_timestamp,
  );
  const progress = programme
    ? (now - programme.start_timestamp) / (programme.stop_timestamp - programme.start_timestamp)
    : 0;
  return (
    <span className="tv-channel">
      <span className="tv-channel__number">{channel.num ?? ""}</span>
      <span className="tv-channel__logo" style={{ "--hue": hueOf(channel.stream_id) } as never}>
        {channel.name.slice(0, 2)}
      </span>
      <span className="tv-channel__text">
        <span className="tv-channel__name">{channel.name}</span>
        {programme && (
          <span className="tv-channel__now">
            <span className="tv-channel__time">
              {formatTime(locale, programme.start_timestamp * 1000)}
            </span>
            {programme.title.replace(`${channel.name} — `, "")}
          </span>
        )}
      </span>
      {programme && (
        <span className="tv-channel__progress" aria-hidden="true">
          <span style={{ width: `${Math.round(progress * 100)}%` }} />
        </span>
      )}
    </span>
  );
});

export const PosterCard = memo(function PosterCard({
  title,
  id,
  detail,
  image,
}: {
  title: string;
  id: number;
  detail: string;
  image?: string;
}) {
  return (
    <span className="tv-poster">
      <span className="tv-poster__art" style={{ "--hue": hueOf(id) } as never}>
        {image ? (
          <img src={image} alt="" loading="lazy" decoding="async" />
        ) : (
          <span className="tv-poster__title-art">{title}</span>
        )}
      </span>
      <span className="tv-poster__caption">
        <span className="tv-poster__name">{title}</span>
        <span className="tv-poster__detail">{detail}</span>
      </span>
    </span>
  );
});

export function movieDetail(movie: Movie, t: Translate): string {
  const parts: string[] = [];
  if (movie.year !== undefined && movie.year !== "") parts.push(String(movie.year));
  const minutes = Number(movie.duration);
  if (typeof movie.duration === "number" && minutes > 0)
    parts.push(t("durations.minutes", { n: minutes }));
  return parts.join(" · ");
}

export function seriesDetail(series: Series): string {
  return [series.releaseDate ?? series.year, series.genre].filter(Boolean).join(" · ");
}
