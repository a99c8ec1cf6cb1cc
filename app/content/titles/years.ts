import type { Movie, Series } from "../../provider/types";

const DIGIT_0 = 48;
const DIGIT_9 = 57;

function isDigitAt(text: string, index: number): boolean {
  const code = text.charCodeAt(index);
  return code >= DIGIT_0 && code <= DIGIT_9;
}

/** Four digits starting with "19" or "20". */
export function isYearLike(text: string): boolean {
  if (text.length !== 4) return false;
  const first = text.charCodeAt(0);
  const second = text.charCodeAt(1);
  const century = (first === 49 && second === 57) || (first === 50 && second === 48);
  return century && isDigitAt(text, 2) && isDigitAt(text, 3);
}

const LEADING_YEAR = /^\s*((?:19|20)\d\d)(?!\d)/;
const YEAR_ANYWHERE = /(?<!\d)(?:19|20)\d\d(?!\d)/;

/** A year from a provider field: a number, a four-digit text or a text starting with a year. */
export function readYear(value: unknown): number | undefined {
  if (typeof value === "number") {
    return value >= 1900 && value < 2100 ? Math.floor(value) : undefined;
  }
  if (value === null || value === undefined) return undefined;
  const text = String(value);
  if (text.length === 4) return isYearLike(text) ? Number(text) : undefined;
  const match = LEADING_YEAR.exec(text);
  return match ? Number(match[1]) : undefined;
}

/** A year written anywhere in a text (sorting and filters look for one in dates and names). */
export function findYearInText(text: string): number | undefined {
  const match = YEAR_ANYWHERE.exec(text);
  return match ? Number(match[0]) : undefined;
}

export function filmYear(
  movie: Pick<Movie, "year" | "release_date" | "releasedate">,
): number | undefined {
  return readYear(movie.year) ?? readYear(movie.release_date) ?? readYear(movie.releasedate);
}

export function seriesYear(series: Pick<Series, "releaseDate" | "year">): number | undefined {
  return readYear(series.releaseDate) ?? readYear(series.year);
}
