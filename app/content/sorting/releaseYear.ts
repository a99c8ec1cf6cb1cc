// The year a film or series came out, for sorting and filtering.
import { analyseTitle, displayTitle, readYear } from "../titles";
import { addedTime, isSeries, itemName, type CatalogItem } from "./itemFields";

const WHOLE_WORD_YEAR = /(?<![\p{L}\p{N}])(?:19|20)\d\d(?![\p{L}\p{N}])/u;
const BRACKETED_YEAR = /[([]\s*((?:19|20)\d\d)\s*[)\]]/;
const TRAILING_YEAR = /[-|]\s*((?:19|20)\d\d)\s*$/;

function fieldYear(item: CatalogItem): number | undefined {
  const fields = item as Record<string, unknown>;
  for (const field of ["year", "releaseDate", "release_date", "releasedate"]) {
    const year = readYear(fields[field]);
    if (year !== undefined) return year;
  }
  return undefined;
}

function nameYear(name: string): number | undefined {
  if (!WHOLE_WORD_YEAR.test(name)) return undefined;
  const written = BRACKETED_YEAR.exec(name) ?? TRAILING_YEAR.exec(name);
  return written ? Number(written[1]) : analyseTitle(name).year;
}

/**
 * The release year from the item's date fields, else from its name. A year later than next
 * year, later than the year after the item was added, or that is the whole title ('1917') is
 * no release year.
 */
export function releaseYear(item: CatalogItem, now: number = Date.now()): number | undefined {
  const name = itemName(item);
  const year = fieldYear(item) ?? nameYear(name);
  if (year === undefined) return undefined;
  if (year > new Date(now).getUTCFullYear() + 1) return undefined;
  const added = addedTime(item);
  if (added > 0 && year > new Date(added * 1000).getUTCFullYear() + 1) return undefined;
  if (displayTitle(name, isSeries(item) ? "series" : "movie") === String(year)) return undefined;
  return year;
}
