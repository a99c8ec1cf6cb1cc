// The year a film or series came out, for sorting and filtering.
import { analyseTitle, displayTitle, readYear } from "../titles";
import { addedTime, isSeries, itemName, type CatalogItem } from "./itemFields";

const WHOLE_WORD_YEAR = /(?<![\p{L}\p{N}])(?:19|20)\d\d(?![\p{L}\p{N}])/u;
const BRACKETED_YEAR = /[([]\s*((?:19|20)\d\d)\s*[)\]]/;
const TRAILING_YEAR = /[-|]\s*((?:19|20)\d\d)\s*$/;
const DATE_FIELDS = ["year", "releaseDate", "release_date", "releasedate"] as const;

function fieldYear(item: CatalogItem): number | undefined {
  const fields = item as Record<string, unknown>;
  for (const field of DATE_FIELDS) {
    const value = fields[field];
    if (value === undefined || value === null || value === "") continue;
    const year = readYear(value);
    if (year !== undefined) return year;
  }
  return undefined;
}

function nameYear(name: string): number | undefined {
  if (!WHOLE_WORD_YEAR.test(name)) return undefined;
  const written = BRACKETED_YEAR.exec(name) ?? TRAILING_YEAR.exec(name);
  return written ? Number(written[1]) : analyseTitle(name).year;
}

const yearStarts = new Map<number, number>();

/** Unix seconds at the start of a year (UTC). */
function yearStart(year: number): number {
  let start = yearStarts.get(year);
  if (start === undefined) yearStarts.set(year, (start = Date.UTC(year, 0, 1) / 1000));
  return start;
}

let lastNow = NaN;
let lastYear = 0;
function utcYear(now: number): number {
  if (now !== lastNow) {
    lastNow = now;
    lastYear = new Date(now).getUTCFullYear();
  }
  return lastYear;
}

/** Candidates are read once per item (sorts and filters of every list share them). */
const NO_YEAR = 0;
const candidates = new WeakMap<object, number>();

/**
 * The release year from the item's date fields, else from its name. A year later than next
 * year, later than the year after the item was added, or that is the whole title ('1917') is
 * no release year.
 */
export function releaseYear(item: CatalogItem, now: number = Date.now()): number | undefined {
  let year = candidates.get(item);
  if (year === undefined) {
    year = releaseCandidate(item);
    candidates.set(item, year);
  }
  return yearOfCandidate(year, utcYear(now) + 1);
}

/** The release year a candidate stands for when `latest` is next year (undefined for none). */
export function yearOfCandidate(candidate: number, latest: number): number | undefined {
  return candidate === NO_YEAR || candidate > latest ? undefined : candidate;
}

/** The release year's reading that does not depend on today: `releaseYear` without the check against next year; 0 for none. */
export function releaseCandidate(item: CatalogItem): number {
  const name = itemName(item);
  const year = fieldYear(item) ?? nameYear(name);
  if (year === undefined) return NO_YEAR;
  // Added before the start of the year before: the year is more than one after the added year.
  const added = addedTime(item);
  if (added > 0 && added < yearStart(year - 1)) return NO_YEAR;
  if (name.includes(String(year))) {
    if (displayTitle(name, isSeries(item) ? "series" : "movie") === String(year)) return NO_YEAR;
  }
  return year;
}

/** The next year the release year is checked against, for `now`. */
export function latestReleaseYear(now: number): number {
  return utcYear(now) + 1;
}

/** Stores a candidate read elsewhere (the catalog worker) for the item. */
export function seedReleaseCandidate(item: object, year: number): void {
  candidates.set(item, year);
}
