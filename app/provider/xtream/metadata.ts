import type { ItemMetadata } from "../types";
import { isObject, isPresent, isWebAddress, parseUrl, type JsonObject } from "./values";

/** Where to look for each text field, in order of preference. */
const TEXT_FIELDS: ReadonlyArray<readonly [keyof ItemMetadata, readonly string[]]> = [
  ["plot", ["plot", "description", "overview"]],
  ["cast", ["cast", "actors"]],
  ["director", ["director"]],
  ["genre", ["genre"]],
  ["releaseDate", ["releasedate", "release_date", "releaseDate", "year"]],
  ["duration", ["duration"]],
  ["rating", ["rating", "rating_5based"]],
  ["tmdb", ["tmdb_id", "tmdb"]],
];

interface Blocks {
  info: JsonObject;
  movieData: JsonObject;
  top: JsonObject;
}

function blocksOf(response: unknown): Blocks {
  const top = isObject(response) ? response : {};
  return {
    info: isObject(top.info) ? top.info : {},
    movieData: isObject(top.movie_data) ? top.movie_data : {},
    top,
  };
}

function trimmedText(value: unknown): string {
  if (typeof value === "string") return value.trim();
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return "";
}

/** The first present value of the candidates; a list stands for its first element. */
function firstPresent(candidates: unknown[]): unknown {
  const value = candidates.find(isPresent);
  return Array.isArray(value) ? value[0] : value;
}

function webAddress(value: unknown): string | undefined {
  const text = typeof value === "string" ? value.trim() : value;
  return isWebAddress(text) ? text : undefined;
}

const VIDEO_CODE = /^[A-Za-z0-9_-]{11}$/;
const MAIN_HOSTS = new Set(["youtube.com", "www.youtube.com"]);

/** The canonical watch address of a YouTube code or link, if it is one. */
export function normaliseTrailer(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const text = value.trim();
  const watch = (code: string | null | undefined) =>
    code && VIDEO_CODE.test(code) ? `https://www.youtube.com/watch?v=${code}` : undefined;
  if (VIDEO_CODE.test(text)) return watch(text);
  const url = parseUrl(text);
  if (!url || url.protocol !== "https:") return undefined;
  if (url.hostname === "youtu.be") return watch(url.pathname.slice(1));
  if (!MAIN_HOSTS.has(url.hostname)) return undefined;
  if (url.searchParams.has("v")) return watch(url.searchParams.get("v"));
  const path = /^\/(?:embed|shorts)\/([^/]+)$/.exec(url.pathname);
  return watch(path?.[1]);
}

/** Film or series details from a provider's details answer. */
export function readItemMetadata(response: unknown): ItemMetadata {
  const { info, movieData, top } = blocksOf(response);
  const metadata: ItemMetadata = {};
  for (const [field, keys] of TEXT_FIELDS) {
    for (const key of keys) {
      const source = [info, movieData, top].find((block) => isPresent(block[key]));
      const text = source ? trimmedText(source[key]) : "";
      if (text === "") continue;
      if (field !== "tmdb" || /^[0-9]+$/.test(text)) metadata[field] = text;
      break;
    }
  }
  const backdrop = webAddress(firstPresent([info.backdrop_path, top.backdrop_path, info.backdrop]));
  if (backdrop) metadata.backdrop = backdrop;
  const poster = webAddress(firstPresent([info.cover_big, movieData.stream_icon, info.cover]));
  if (poster) metadata.poster = poster;
  const trailer = normaliseTrailer(
    firstPresent([info.youtube_trailer, top.youtube_trailer, info.trailer]),
  );
  if (trailer) metadata.trailer = trailer;
  return metadata;
}
