// The TMDB id a provider wrote on a film or series: plain digits, or the address of its page.

const DIGITS = /^\d{1,9}$/;
const FILM_PAGE = /themoviedb\.org\/(?:[^?#\s]*\/)?movie\/(\d{1,9})(?!\d)/i;
const SERIES_PAGE = /themoviedb\.org\/(?:[^?#\s]*\/)?tv\/(\d{1,9})(?!\d)/i;

const PLAIN_ID = /^[1-9]\d{0,8}$/;

function readId(value: unknown, page: RegExp): string | undefined {
  if (value === null || value === undefined || value === "") return undefined;
  // Most providers send plain digits (or a number): no trimming or rewriting needed.
  if (typeof value === "number") {
    return Number.isInteger(value) && value > 0 && value < 1e9 ? String(value) : undefined;
  }
  if (typeof value === "string" && PLAIN_ID.test(value)) return value;
  const text = String(value).trim();
  const digits = DIGITS.test(text) ? text : page.exec(text)?.[1];
  if (digits === undefined) return undefined;
  const id = Number(digits);
  return id > 0 ? String(id) : undefined;
}

/** A film's TMDB id from `tmdb`, then `tmdb_id`, without leading zeros. */
export function filmTmdbId(movie: { tmdb?: unknown; tmdb_id?: unknown }): string | undefined {
  return readId(movie.tmdb, FILM_PAGE) ?? readId(movie.tmdb_id, FILM_PAGE);
}

/** A series' TMDB id from `tmdb` only (series pages live under "tv"). */
export function seriesTmdbId(series: { tmdb?: unknown }): string | undefined {
  return readId(series.tmdb, SERIES_PAGE);
}
