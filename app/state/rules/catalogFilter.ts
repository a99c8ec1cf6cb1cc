// The catalog filter of films or series: optional year, minimum rating, 4K only and version.
import { EMPTY_FILTER } from "../appData";
import type { CatalogFilter } from "../records";

const DECADES = new Set(["2020s", "2010s", "2000s", "1990s", "older"]);
const RATINGS = new Set([6, 7, 8]);
const VERSIONS = new Set(["fr", "vostfr", "multi"]);

/** The valid members of an unchecked filter; the shared empty filter when none is valid. */
export function normaliseCatalogFilter(value: unknown): CatalogFilter {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return EMPTY_FILTER;
  const { year, rating, uhd, version } = value as Record<string, unknown>;
  const filter: CatalogFilter = {};
  if (
    (Number.isInteger(year) && (year as number) > 1900) ||
    (typeof year === "string" && DECADES.has(year))
  )
    filter.year = year as CatalogFilter["year"];
  if (RATINGS.has(rating as number)) filter.rating = rating as CatalogFilter["rating"];
  if (uhd === true) filter.uhd = true;
  if (VERSIONS.has(version as string)) filter.version = version as CatalogFilter["version"];
  return Object.keys(filter).length === 0 ? EMPTY_FILTER : filter;
}
