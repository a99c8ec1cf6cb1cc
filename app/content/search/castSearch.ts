// A person's titles found in the cast texts of the catalog, when no filmography is known.
// Runs in the catalog worker (message `from` "actor") or, without it, on the interface thread.
import type { Movie, Series } from "../../provider/types";
import { stripAccents } from "../titles/accentFold";

/** What the interface asks the catalog worker, and its answer: the matching keys. */
export interface ActorRequest {
  from: "actor";
  name: string;
  /** Casts known from item details fetched earlier: key ("m" + id or "s" + id) and cast. */
  extra: [string, string][];
}
export interface ActorReply {
  actor: string[];
}

const NOT_LETTER_OR_DIGIT = /[^\p{L}\p{N}]+/gu;
const PRINTABLE_ASCII = /^[\x20-\x7e]*$/;
const CAST_SEPARATORS = /[,;/|\r\n]/;

/** A person's name as compared: no accents, lower case, words separated by one space. */
export function normalisePerson(name: string): string {
  return stripAccents(name, "NFKD").toLowerCase().replace(NOT_LETTER_OR_DIGIT, " ").trim();
}

const castTexts = new WeakMap<readonly object[], string[]>();

function castLines<T extends { cast?: unknown }>(
  list: readonly T[],
  keyOf: (item: T) => string,
): string[] {
  let lines = castTexts.get(list);
  if (!lines) {
    lines = [];
    for (const item of list) {
      if (typeof item.cast === "string" && item.cast)
        lines.push(keyOf(item) + "\t" + item.cast.replace(/[\t\r\n]/g, " "));
    }
    castTexts.set(list, lines);
  }
  return lines;
}

const filmKey = (movie: Movie) => "m" + movie.stream_id;
const seriesKey = (series: Series) => "s" + series.series_id;

/** The keys ("m" + stream id, "s" + series id) of the items whose cast names the person. */
export function castSearchKeys(
  name: string,
  films: readonly Movie[],
  series: readonly Series[],
  extra: readonly (readonly [string, string])[] = [],
): string[] {
  const person = normalisePerson(name);
  if (!person) return [];
  const lastWord = person.slice(person.lastIndexOf(" ") + 1);
  const matched = new Set<string>();
  const test = (key: string, cast: string) => {
    if (key.length < 2 || matched.has(key)) return;
    if (PRINTABLE_ASCII.test(cast) && !cast.toLowerCase().includes(lastWord)) return;
    for (const part of cast.split(CAST_SEPARATORS)) {
      if (normalisePerson(part.trim()) === person) {
        matched.add(key);
        return;
      }
    }
  };
  for (const lines of [castLines(films, filmKey), castLines(series, seriesKey)]) {
    for (const line of lines) {
      const tab = line.indexOf("\t");
      test(line.slice(0, tab), line.slice(tab + 1));
    }
  }
  for (const [key, cast] of extra) test(key, cast.replace(/[\t\r\n]/g, " "));
  return [...matched];
}

const BRACKETED_YEAR = /[([]\s*((?:19|20)\d\d)\s*[)\]]/;
const LEADING_YEAR = /^\s*((?:19|20)\d\d)(?!\d)/;

function yearFrom(field: unknown, name: unknown): number {
  const fromField = LEADING_YEAR.exec(String(field ?? ""));
  if (fromField) return Number(fromField[1]);
  const fromName = BRACKETED_YEAR.exec(String(name ?? ""));
  return fromName ? Number(fromName[1]) : 0;
}

function newestFirst<T>(items: T[], yearOf: (item: T) => number): T[] {
  return items
    .map((item, position) => ({ item, position, year: yearOf(item) }))
    .sort((a, b) => b.year - a.year || a.position - b.position)
    .map((entry) => entry.item);
}

export interface CastMatches {
  films: Movie[];
  series: Series[];
}

/** The films and series of the matching keys, each newest first. */
export function castMatches(
  keys: readonly string[],
  films: readonly Movie[],
  series: readonly Series[],
): CastMatches {
  const wanted = new Set(keys);
  const foundFilms = films.filter((movie) => wanted.has(filmKey(movie)));
  const foundSeries = series.filter((item) => wanted.has(seriesKey(item)));
  return {
    films: newestFirst(foundFilms, (movie) => yearFrom(movie.year, movie.name)),
    series: newestFirst(foundSeries, (item) => yearFrom(item.releaseDate, item.name)),
  };
}

/**
 * The person's films and series: asks the catalog worker when one is given (null or a failure
 * means it could not answer), else searches here.
 */
export async function castSearch(
  name: string,
  films: readonly Movie[],
  series: readonly Series[],
  extra: [string, string][] = [],
  worker?: (request: ActorRequest) => Promise<ActorReply | null>,
): Promise<CastMatches> {
  let keys: string[] | undefined;
  if (worker) {
    try {
      keys = (await worker({ from: "actor", name, extra }))?.actor;
    } catch {
      keys = undefined;
    }
  }
  return castMatches(keys ?? castSearchKeys(name, films, series, extra), films, series);
}
