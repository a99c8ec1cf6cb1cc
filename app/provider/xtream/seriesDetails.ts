import type { Episode, SeriesDetails, SeriesSeason } from "../types";
import { INVALID_SERIES_DETAILS } from "./errors";
import { readItemMetadata } from "./metadata";
import { isContainerExtension, isObject, isWebAddress, readId, type JsonObject } from "./values";

/** A provider's episode object with the season its place in the answer suggests. */
interface RawEpisode {
  episode: JsonObject;
  seasonHint?: number;
}

/**
 * Portals send episodes either as a list indexed by season (whose elements are lists or
 * single episodes) or as an object keyed by season.
 */
function collectRawEpisodes(episodes: unknown[] | JsonObject): RawEpisode[] {
  const raw: RawEpisode[] = [];
  const add = (value: unknown, seasonHint?: number) => {
    if (Array.isArray(value)) {
      for (const episode of value) if (isObject(episode)) raw.push({ episode, seasonHint });
    } else if (isObject(value)) {
      raw.push({ episode: value, seasonHint: Array.isArray(episodes) ? undefined : seasonHint });
    }
  };
  if (Array.isArray(episodes)) episodes.forEach((value, index) => add(value, index));
  else for (const [key, value] of Object.entries(episodes)) add(value, readId(key));
  return raw;
}

const MILLISECONDS_THRESHOLD = 100_000_000_000;

function addedSeconds(value: unknown): number | undefined {
  const added = readId(value);
  if (!added) return undefined;
  return added > MILLISECONDS_THRESHOLD ? Math.floor(added / 1000) : added;
}

function episodeExtension(value: unknown): string {
  const extension = typeof value === "string" ? value.replace(/^\./, "") : value;
  return isContainerExtension(extension) ? extension : "mp4";
}

function readEpisodes(raw: RawEpisode[]): Episode[] {
  const seenIds = new Set<number>();
  const countBySeason = new Map<number, number>();
  const episodes: Episode[] = [];
  for (const { episode, seasonHint } of raw) {
    const id = readId(episode.id);
    if (id === undefined || seenIds.has(id)) continue;
    seenIds.add(id);
    const season = readId(episode.season) ?? seasonHint ?? 1;
    const collected = countBySeason.get(season) ?? 0;
    countBySeason.set(season, collected + 1);
    const info = isObject(episode.info) ? episode.info : {};
    const entry: Episode = {
      id,
      season,
      number: readId(episode.episode_num) ?? collected + 1,
      title: typeof episode.title === "string" ? episode.title : "",
      extension: episodeExtension(episode.container_extension),
    };
    if (typeof info.plot === "string") entry.plot = info.plot;
    if (typeof info.duration === "string") entry.duration = info.duration;
    if (isWebAddress(info.movie_image)) entry.image = info.movie_image;
    const added = addedSeconds(episode.added);
    if (added !== undefined) entry.added = added;
    episodes.push(entry);
  }
  return episodes;
}

function seasonNames(seasons: unknown): Map<number, string> {
  const names = new Map<number, string>();
  if (!Array.isArray(seasons)) return names;
  for (const season of seasons) {
    if (!isObject(season)) continue;
    const number = readId(season.season_number);
    if (number !== undefined && typeof season.name === "string" && season.name !== "") {
      names.set(number, season.name);
    }
  }
  return names;
}

/** Drops a field that every episode repeats, or that repeats the series' own. */
function dropRedundant(
  episodes: Episode[],
  field: "image" | "plot",
  seriesValues: ReadonlySet<string>,
): void {
  const first = episodes[0]?.[field];
  const allSame =
    episodes.length > 1 && !!first && episodes.every((episode) => episode[field] === first);
  for (const episode of episodes) {
    const value = episode[field];
    if (value === undefined) continue;
    if (allSame || seriesValues.has(value.trim())) delete episode[field];
  }
}

function textsOf(...values: unknown[]): Set<string> {
  const texts = new Set<string>();
  for (const value of values.flat()) {
    if (typeof value === "string" && value.trim() !== "") texts.add(value.trim());
  }
  return texts;
}

/** Seasons with their episodes and the series' metadata from a `get_series_info` answer. */
export function readSeriesDetails(response: unknown): SeriesDetails {
  if (!isObject(response) || typeof response.episodes !== "object" || !response.episodes) {
    throw new Error(INVALID_SERIES_DETAILS);
  }
  const episodes = readEpisodes(collectRawEpisodes(response.episodes as unknown[] | JsonObject));
  const metadata = readItemMetadata(response);
  const info = isObject(response.info) ? response.info : {};
  dropRedundant(episodes, "image", textsOf(info.cover, info.cover_big, info.backdrop_path));
  dropRedundant(episodes, "plot", textsOf(metadata.plot, info.plot));

  const names = seasonNames(response.seasons);
  const bySeason = new Map<number, Episode[]>();
  for (const episode of episodes) {
    const list = bySeason.get(episode.season);
    if (list) list.push(episode);
    else bySeason.set(episode.season, [episode]);
  }
  const seasons: SeriesSeason[] = [...bySeason.entries()]
    .sort(([a], [b]) => a - b)
    .map(([number, list]) => {
      list.sort((a, b) => a.number - b.number || a.id - b.id);
      const name = names.get(number);
      return name === undefined ? { number, episodes: list } : { number, name, episodes: list };
    });
  const details: SeriesDetails = { seasons, metadata };
  if (metadata.plot !== undefined) details.plot = metadata.plot;
  return details;
}
