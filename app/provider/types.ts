// Catalog records. Field names follow the provider's Xtream JSON so that lists can be
// repaired in place and cached as they arrived. Identifiers are non-negative integers up to
// 2^53 − 1; category ids are always text.

/** The three halves of a catalog, as named in load states, cache files and preferences. */
export type CatalogKind = "live" | "movies" | "series";

/** A live, film or series category. */
export interface Category {
  category_id: string;
  category_name: string;
  /** Present on series categories (0 when the provider gave none) and playlist groups. */
  parent_id?: number;
}

/**
 * A live channel. Besides the fields below, every other field stays as the provider sent it
 * (the list repair touches only `name`, `category_id`, `tmdb` and `tmdb_id`).
 */
export interface LiveStream {
  num?: number;
  name: string;
  stream_id: number;
  stream_type?: string;
  stream_icon?: string;
  epg_channel_id?: string | null;
  added?: string | number;
  category_id?: string;
  category_ids?: Array<number | string>;
  /** Catch-up is offered when its numeric value is above 0. */
  tv_archive?: number | string;
  /** Catch-up depth in days; 0, absent or not a number means no limit. */
  tv_archive_duration?: number | string;
  /** Playlist channels: the address to play, unchanged. */
  direct_source?: string;
  tmdb?: string | null;
  tmdb_id?: string | null;
  [field: string]: unknown;
}

/** A film. Like `LiveStream`, fields not listed here stay as the provider sent them. */
export interface Movie {
  num?: number;
  name: string;
  stream_id: number;
  stream_type?: string;
  stream_icon?: string;
  rating?: string | number;
  rating_5based?: string | number;
  /** Unix seconds (values above 100,000,000,000 are milliseconds), often as a digit string. */
  added?: string | number;
  category_id?: string;
  category_ids?: Array<number | string>;
  container_extension?: string;
  year?: string | number;
  release_date?: string;
  releasedate?: string;
  duration?: string | number;
  plot?: string;
  cast?: string;
  genre?: string;
  tmdb?: string | null;
  tmdb_id?: string | null;
  direct_source?: string;
  [field: string]: unknown;
}

/** A series, rebuilt field by field from the provider's list (unknown fields are dropped). */
export interface Series {
  /** Position in the provider's list plus 1; dropped elements still use up their number. */
  num: number;
  series_id: number;
  name: string;
  cover?: string;
  plot?: string;
  cast?: string;
  director?: string;
  genre?: string;
  releaseDate?: string;
  tmdb?: string;
  year?: string;
  /** Unix seconds as text (milliseconds when above 100,000,000,000). */
  last_modified?: string;
  rating?: string;
  category_id?: string;
}

/** Film or series details read from the provider's `info`, `movie_data` and top level. */
export interface ItemMetadata {
  plot?: string;
  cast?: string;
  director?: string;
  genre?: string;
  releaseDate?: string;
  duration?: string;
  rating?: string;
  /** Digits only. */
  tmdb?: string;
  /** http or https address. */
  backdrop?: string;
  /** http or https address. */
  poster?: string;
  /** Canonical YouTube watch address. */
  trailer?: string;
}

/** One episode of a series. */
export interface Episode {
  id: number;
  season: number;
  number: number;
  title: string;
  /** Container extension without a dot; "mp4" when the provider gave none usable. */
  extension: string;
  plot?: string;
  duration?: string;
  /** http or https address. */
  image?: string;
  /** Unix seconds. */
  added?: number;
}

/** The episodes of one season, ordered by episode number, then id. */
export interface SeriesSeason {
  number: number;
  /** The provider's own season name, when it gave a non-empty one. */
  name?: string;
  episodes: Episode[];
}

/** Seasons ordered by number, with the series' metadata. */
export interface SeriesDetails {
  seasons: SeriesSeason[];
  metadata: ItemMetadata;
  plot?: string;
}

/** The account check's result; fields copied from the provider's `user_info`. */
export interface AccountInfo {
  /** Always "active" in some letter case: other accounts are refused. */
  status: string;
  /** Expiry as Unix seconds, number or digit string as sent. */
  exp_date?: number | string | null;
  is_trial?: number | string | boolean;
  active_cons?: number | string;
  max_connections?: number | string;
  allowed_output_formats?: string[];
  /** An IANA time-zone name the platform's date formatter accepts. */
  timezone?: string;
}

/** A programme; times are Unix seconds, texts already decoded. */
export interface EpgEvent {
  id: string;
  title: string;
  description: string;
  start_timestamp: number;
  stop_timestamp: number;
  has_archive?: boolean;
}

/** One channel's programmes, sorted by start. */
export interface ChannelGuide {
  /** The stream id as text. */
  channel_id: string;
  events: EpgEvent[];
}
