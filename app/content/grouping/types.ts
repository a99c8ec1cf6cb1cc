import type { Movie, Series } from "../../provider/types";
import type { VersionTags } from "../titles";

/** One catalog item inside a group of versions of one work. */
export interface Version<T> {
  item: T;
  tags: VersionTags;
  score: number;
  group: VersionGroup<T>;
  /** Position of the item in the catalog list. */
  index: number;
  /** Films only: the title key. */
  title?: string;
  /** Films only: the year used for the key. */
  year?: number;
}

/** Catalog items that are one work; `key` is null for an item that stays alone. */
export interface VersionGroup<T> {
  key: string | null;
  /** Highest score first, then list position. */
  versions: Version<T>[];
}

/**
 * The versions of a film list. The catalog worker hands them over packed (see the catalog's
 * packing), so the maps may be built on first read.
 */
export interface FilmGroups {
  /** Each film (by identity) to its version. */
  readonly byItem: Map<Movie, Version<Movie>>;
  /** Each `stream_id` to the group of its first occurrence. */
  readonly byId: Map<number, VersionGroup<Movie>>;
  /** Each film's version at the film's position in the grouped list. */
  readonly inOrder?: Version<Movie>[];
}

export interface SeriesGroups {
  /** Each `series_id` to the version of its first occurrence. */
  byId: Map<number, Version<Series>>;
}
