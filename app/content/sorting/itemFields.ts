// Readings of a film or series record shared by sort, filter and search.
import type { Movie, Series } from "../../provider/types";
import { addedSeconds } from "../../state/rules/filtered";

export type CatalogItem = Movie | Series;
export type VodKind = "movies" | "series";

export function isSeries(item: CatalogItem): item is Series {
  return "series_id" in item;
}

/** The provider's name as text (some portals send numeric titles as numbers). */
export function itemName(item: { name: unknown }): string {
  return typeof item.name === "string" ? item.name : String(item.name ?? "");
}

/** When the item was added (films) or last changed (series), Unix seconds; 0 when unknown. */
export function addedTime(item: CatalogItem): number {
  return addedSeconds(isSeries(item) ? item.last_modified : item.added);
}

function positiveNumber(value: unknown): number {
  if (value === null || value === undefined || value === "") return 0;
  const number = typeof value === "number" ? value : Number(value);
  return Number.isFinite(number) && number > 0 ? number : 0;
}

/** The rating out of 10: `rating`, else `rating_5based` doubled; 0 when none. */
export function itemRating(item: CatalogItem): number {
  return positiveNumber(item.rating) || positiveNumber((item as Movie).rating_5based) * 2;
}
