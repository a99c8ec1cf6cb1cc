// A provider catalog made from a seed and sizes: every item is computed from its index, so
// the lists can be as large as real ones without being kept in memory.

import { Chooser } from "./random";
import {
  ADULT_CATEGORIES,
  COUNTRIES,
  EXTRA_VERSIONS,
  LIVE_THEMES,
  MOVIE_GENRES,
  PEOPLE,
  PREFIX_STYLES,
  QUALITY_TAGS,
  SERIES_GENRES,
  STUDIO_CATEGORIES,
  YEAR_STYLES,
  type Country,
  type TitleWords,
} from "./names";

export interface CatalogSizes {
  channels: number;
  films: number;
  series: number;
}

export interface PortalCategory {
  category_id: string;
  category_name: string;
  parent_id: number;
  /** Which country's names the category holds; undefined for mixed ones. */
  country?: Country;
  adult: boolean;
}

interface CategoryPools {
  own: Map<Country, PortalCategory[]>;
  mixed: PortalCategory[];
  adult: PortalCategory[];
}

export type JsonRecord = Record<string, unknown>;

/** Film ids start here so that they never meet channel ids. */
export const FILM_ID_BASE = 1_000_000;
/** Episode ids: base + series index × 100 + episode position. */
export const EPISODE_ID_BASE = 10_000_000;

// Purposes keep the deterministic choices of different fields independent.
const enum Use {
  Country,
  Style,
  Group,
  Brand,
  Number,
  Quality,
  Work,
  Title,
  Noun,
  Adjective,
  Place,
  Year,
  Version,
  Category,
  Rating,
  Added,
  Extension,
  Quirk,
  Archive,
  Person,
  Genre,
}

/** Catch-up depths of channels with archives, in days. */
const ARCHIVE_DAYS = [1, 3, 7];
const EXTENSIONS = ["mkv", "mp4", "mp4", "avi"];
/** Catalog times are spread over the year before this instant (Unix seconds). */
const CATALOG_EPOCH = 1_765_000_000;

export class Catalog {
  readonly pick: Chooser;
  readonly liveCategories: PortalCategory[];
  readonly movieCategories: PortalCategory[];
  readonly seriesCategories: PortalCategory[];

  constructor(
    readonly seed: number,
    readonly sizes: CatalogSizes,
    /** Where the portal serves its pictures, e.g. http://127.0.0.1:8731 */
    readonly imageBase: string,
  ) {
    this.pick = new Chooser(seed);
    this.liveCategories = makeCategories(1, LIVE_THEMES, ["4K | UHD", "SPORTS EVENTS PPV"]);
    this.movieCategories = makeCategories(1000, MOVIE_GENRES, [
      "4K UHD",
      "VOSTFR",
      "MULTI",
      ...STUDIO_CATEGORIES,
    ]);
    this.seriesCategories = makeCategories(5000, SERIES_GENRES, ["VOSTFR", ...STUDIO_CATEGORIES]);
  }

  // ----- shared naming -----

  #prefix(country: Country, purpose: number, index: number): string {
    return this.pick.pick(PREFIX_STYLES, Use.Style, index, purpose)(country.code);
  }

  #title(words: TitleWords, work: number): string {
    const pattern = this.pick.pick(words.patterns, Use.Title, work);
    return pattern
      .replace("{N}", this.pick.pick(words.nouns, Use.Noun, work))
      .replace("{A}", this.pick.pick(words.adjectives, Use.Adjective, work))
      .replace("{P}", this.pick.pick(words.places, Use.Place, work));
  }

  #pools = new WeakMap<PortalCategory[], CategoryPools>();

  #categoryFor(categories: PortalCategory[], country: Country, index: number, adult: boolean) {
    let pools = this.#pools.get(categories);
    if (!pools) {
      pools = {
        own: new Map(
          COUNTRIES.map((c) => [c, categories.filter((category) => category.country === c)]),
        ),
        mixed: categories.filter((category) => !category.country && !category.adult),
        adult: categories.filter((category) => category.adult),
      };
      this.#pools.set(categories, pools);
    }
    if (adult) return this.pick.pick(pools.adult, Use.Category, index);
    const pool = this.pick.chance(0.85, Use.Category, index, 1)
      ? pools.own.get(country)!
      : pools.mixed;
    return this.pick.pick(pool, Use.Category, index, 2);
  }

  #image(kind: string, id: number): string {
    return `${this.imageBase}/images/${kind}/${id}.svg`;
  }

  // ----- live -----

  /** Channels come in small groups: the same channel in several qualities. */
  channel(index: number): JsonRecord {
    const group = Math.floor(index / 3);
    const country = this.pick.pick(COUNTRIES, Use.Country, group);
    const adult = this.pick.chance(0.01, Use.Quirk, group);
    const category = this.#categoryFor(this.liveCategories, country, group, adult);
    const brand = this.pick.pick(country.channels, Use.Brand, group);
    const number = this.pick.chance(0.6, Use.Number, group)
      ? ` ${1 + this.pick.below(24, Use.Number, group, 1)}`
      : "";
    const quality = this.pick.pick(
      ["FHD", "HD", "SD", "4K", "HEVC", "UHD", ""],
      Use.Quality,
      group,
      index % 3,
    );
    const name = `${this.#prefix(country, 1, group)}${adult ? "XXX " : ""}${brand}${number}${quality ? ` ${quality}` : ""}`;
    const streamId = index + 1;
    const archive = this.pick.chance(0.3, Use.Archive, group);
    return {
      num: index + 1,
      name,
      stream_type: "live",
      stream_id: streamId,
      stream_icon: this.#image("logo", streamId),
      epg_channel_id: `${brand.replace(/[^A-Za-z0-9]+/g, "")}.${country.code.toLowerCase()}`,
      added: String(CATALOG_EPOCH - this.pick.below(31_536_000, Use.Added, index)),
      is_adult: adult ? "1" : "0",
      category_id: category.category_id,
      category_ids: [Number(category.category_id)],
      custom_sid: "",
      tv_archive: archive ? 1 : 0,
      direct_source: "",
      tv_archive_duration: archive ? this.pick.pick(ARCHIVE_DAYS, Use.Archive, group, 1) : 0,
    };
  }

  channelArchiveDays(streamId: number): number {
    const channel = this.channel(streamId - 1);
    return channel.tv_archive ? Number(channel.tv_archive_duration) : 0;
  }

  // ----- films -----

  #filmWork(index: number): number {
    const works = Math.max(1, Math.floor(this.sizes.films * 0.55));
    return this.pick.below(works, Use.Work, index);
  }

  /** A film: one version of a work, in its language, quality and category conventions. */
  film(index: number): JsonRecord {
    const work = this.#filmWork(index);
    const origin = this.pick.pick(COUNTRIES, Use.Country, work, 7);
    const year = 1960 + this.pick.below(66, Use.Year, work);
    const adult = this.pick.chance(0.01, Use.Quirk, work);
    const country = this.pick.chance(0.5, Use.Version, index)
      ? origin
      : this.pick.pick(COUNTRIES, Use.Country, index, 8);
    const extra = this.pick.chance(0.2, Use.Version, index, 1)
      ? ` ${this.pick.pick(EXTRA_VERSIONS, Use.Version, index, 2)}`
      : "";
    const quality = this.pick.pick(QUALITY_TAGS, Use.Quality, index);
    const yearText = this.pick.pick(YEAR_STYLES, Use.Year, index, 1)(year);
    const title = this.#title(origin.words, work);
    const name = `${this.#prefix(country, 2, index)}${adult ? "XXX " : ""}${title}${yearText}${extra}${quality ? ` ${quality}` : ""}`;
    const category =
      quality.startsWith("4K") && this.pick.chance(0.5, Use.Category, index, 3)
        ? this.movieCategories.find((c) => c.category_name === "4K UHD")!
        : this.#categoryFor(this.movieCategories, country, index, adult);
    const streamId = FILM_ID_BASE + index;
    const rating = Math.round(this.pick.unit(Use.Rating, work) * 60 + 35) / 10;
    const quirk = this.pick.below(100, Use.Quirk, index, 1);
    const added = CATALOG_EPOCH - this.pick.below(31_536_000, Use.Added, index);
    return {
      num: index + 1,
      // Some portals send purely numeric titles as numbers.
      name: quirk === 0 ? year : name,
      stream_type: "movie",
      stream_id: streamId,
      stream_icon: this.#image("poster", streamId),
      rating: quirk < 5 ? "" : quirk < 50 ? String(rating) : rating,
      rating_5based: Math.round(rating * 5) / 10,
      added: quirk === 1 ? String(added * 1000) : String(added),
      is_adult: adult ? 1 : 0,
      category_id: quirk === 2 ? Number(category.category_id) : category.category_id,
      category_ids: [Number(category.category_id)],
      container_extension: this.pick.pick(EXTENSIONS, Use.Extension, index),
      custom_sid: quirk === 3 ? null : "",
      direct_source: "",
      tmdb: quirk < 20 ? "" : quirk < 40 ? 10_000 + work : String(10_000 + work),
      year: String(year),
    };
  }

  filmIndex(streamId: number): number | undefined {
    const index = streamId - FILM_ID_BASE;
    return Number.isInteger(index) && index >= 0 && index < this.sizes.films ? index : undefined;
  }

  // ----- series -----

  #seriesWork(index: number): number {
    const works = Math.max(1, Math.floor(this.sizes.series * 0.7));
    return this.pick.below(works, Use.Work, index, 9);
  }

  series(index: number): JsonRecord {
    const work = this.#seriesWork(index);
    const origin = this.pick.pick(COUNTRIES, Use.Country, work, 10);
    const year = 1995 + this.pick.below(31, Use.Year, work, 2);
    const country = this.pick.chance(0.6, Use.Version, index, 4)
      ? origin
      : this.pick.pick(COUNTRIES, Use.Country, index, 11);
    const extra = this.pick.chance(0.2, Use.Version, index, 5)
      ? ` [${this.pick.pick(EXTRA_VERSIONS, Use.Version, index, 6)}]`
      : "";
    const quality = this.pick.chance(0.15, Use.Quality, index, 1)
      ? ` ${this.pick.pick(["4K", "FHD", "HEVC"], Use.Quality, index, 2)}`
      : "";
    const title = this.#title(origin.words, work + 7919);
    const adult = this.pick.chance(0.005, Use.Quirk, work, 3);
    const name = `${this.#prefix(country, 3, index)}${title}${this.pick.pick(YEAR_STYLES, Use.Year, index, 3)(year)}${extra}${quality}`;
    const category = this.#categoryFor(this.seriesCategories, country, index, adult);
    const seriesId = index + 1;
    const rating = Math.round(this.pick.unit(Use.Rating, work, 1) * 50 + 45) / 10;
    const release = `${year}-${String(1 + this.pick.below(12, Use.Year, work, 4)).padStart(2, "0")}-${String(1 + this.pick.below(28, Use.Year, work, 5)).padStart(2, "0")}`;
    const quirk = this.pick.below(100, Use.Quirk, index, 4);
    return {
      num: index + 1,
      name,
      series_id: seriesId,
      cover: this.#image("cover", seriesId),
      plot: `${title} : une histoire qui se déroule à ${this.pick.pick(origin.words.places, Use.Place, work, 1)}.`,
      cast: this.#people(work, 4),
      director: this.#people(work + 1, 1),
      genre: this.pick.pick(SERIES_GENRES, Use.Genre, work),
      [quirk < 30 ? "release_date" : "releaseDate"]: release,
      last_modified: String(CATALOG_EPOCH - this.pick.below(31_536_000, Use.Added, index, 1)),
      rating: quirk < 50 ? String(rating) : rating,
      rating_5based: Math.round(rating * 5) / 10,
      backdrop_path: [this.#image("backdrop", seriesId)],
      youtube_trailer: quirk < 40 ? "" : "dQw4w9WgXcQ",
      episode_run_time: String(20 + this.pick.below(40, Use.Added, work, 2)),
      category_id: category.category_id,
      category_ids: [Number(category.category_id)],
      tmdb: quirk < 30 ? "" : String(50_000 + work),
      year: String(year),
    };
  }

  seriesIndex(seriesId: number): number | undefined {
    const index = seriesId - 1;
    return Number.isInteger(index) && index >= 0 && index < this.sizes.series ? index : undefined;
  }

  #people(seed: number, count: number): string {
    const names = new Set<string>();
    for (let i = 0; i < count; i++) names.add(this.pick.pick(PEOPLE, Use.Person, seed, i));
    return [...names].join(", ");
  }

  /** The cast of a film's work, shared by all its versions. */
  filmPeople(index: number): { cast: string; director: string; genre: string } {
    const work = this.#filmWork(index);
    return {
      cast: this.#people(work, 4),
      director: this.#people(work + 1, 1),
      genre: this.pick.pick(MOVIE_GENRES, Use.Genre, work),
    };
  }
}

/**
 * Per country: one category named after the country and one per theme; then the mixed ones
 * and the adult ones. Ids are numbers from `firstId`, sent as text.
 */
function makeCategories(
  firstId: number,
  themes: readonly string[],
  mixed: readonly string[],
): PortalCategory[] {
  const categories: PortalCategory[] = [];
  const add = (name: string, country: Country | undefined, adult = false) =>
    categories.push({
      category_id: String(firstId + categories.length),
      category_name: name,
      parent_id: 0,
      country,
      adult,
    });
  COUNTRIES.forEach((country, position) => {
    add(country.name, country);
    const style = PREFIX_STYLES[position % PREFIX_STYLES.length];
    for (const theme of themes) add(`${style(country.code)}${theme}`.replace("▎", " ▎ "), country);
  });
  for (const name of mixed) add(name, undefined);
  for (const name of ADULT_CATEGORIES) add(name, undefined, true);
  return categories;
}
