import type { Category, LiveStream, Movie, Series } from "../types";
import { isFiniteNumber, isObject, isPresent, readId, scalarText, type JsonObject } from "./values";

/** Category id of a stream: its own when text or a number, else the first of `category_ids`. */
function streamCategoryId(item: JsonObject): string | undefined {
  const own = item.category_id;
  if (typeof own === "string") return own;
  if (isFiniteNumber(own)) return String(own);
  const ids = item.category_ids;
  if (!Array.isArray(ids) || ids.length === 0) return undefined;
  const first = ids[0];
  if (isFiniteNumber(first)) return String(first);
  return typeof first === "string" ? first : undefined;
}

/**
 * Repairs a live or film list in place: text names and category ids, TMDB ids as text.
 * Every other field stays as the provider sent it. Elements that are not objects are left
 * out of the result, since nothing could show them.
 */
export function repairStreams<T extends LiveStream | Movie>(list: unknown[]): T[] {
  const repaired: T[] = [];
  for (const item of list) {
    if (!isObject(item)) continue;
    item.name = scalarText(item.name);
    const categoryId = streamCategoryId(item);
    if (categoryId === undefined) delete item.category_id;
    else item.category_id = categoryId;
    if (typeof item.tmdb === "number") item.tmdb = String(item.tmdb);
    if (typeof item.tmdb_id === "number") item.tmdb_id = String(item.tmdb_id);
    repaired.push(item as T);
  }
  return repaired;
}

/** Live and film categories: text id and name; duplicates stay. */
export function repairCategories(list: unknown[]): Category[] {
  const repaired: Category[] = [];
  for (const item of list) {
    if (!isObject(item)) continue;
    const id = item.category_id;
    item.category_id = isPresent(id) ? String(id) : "";
    item.category_name = scalarText(item.category_name);
    repaired.push(item as unknown as Category);
  }
  return repaired;
}

/** Series categories: numeric ids and non-empty names only, each id once. */
export function normaliseSeriesCategories(list: unknown[]): Category[] {
  const seen = new Set<number>();
  const categories: Category[] = [];
  for (const item of list) {
    if (!isObject(item)) continue;
    const id = readId(item.category_id);
    const name = typeof item.category_name === "string" ? item.category_name.trim() : "";
    if (id === undefined || name === "" || seen.has(id)) continue;
    seen.add(id);
    categories.push({
      category_id: String(id),
      category_name: name,
      parent_id: readId(item.parent_id) ?? 0,
    });
  }
  return categories;
}

function optionalText(value: unknown): string | undefined {
  return typeof value === "string" ? value : undefined;
}

/** A finite number as decimal text, a non-empty text as is. */
function numberOrText(value: unknown): string | undefined {
  if (isFiniteNumber(value)) return String(value);
  return typeof value === "string" && value !== "" ? value : undefined;
}

function seriesCategoryId(item: JsonObject): string | undefined {
  if (isPresent(item.category_id)) return String(item.category_id);
  const ids = item.category_ids;
  if (Array.isArray(ids) && isPresent(ids[0])) return String(ids[0]);
  return undefined;
}

/**
 * Rebuilds the series list field by field. `num` keeps the provider's position, so dropped
 * elements still use up their number.
 */
export function normaliseSeriesList(list: unknown[]): Series[] {
  const seen = new Set<number>();
  const series: Series[] = [];
  for (let index = 0; index < list.length; index++) {
    const item = list[index];
    if (!isObject(item)) continue;
    const id = readId(item.series_id);
    if (id === undefined || seen.has(id)) continue;
    const rawName = isFiniteNumber(item.name) ? String(item.name) : item.name;
    const name = typeof rawName === "string" ? rawName.trim() : "";
    if (name === "") continue;
    seen.add(id);
    const entry: Series = { num: index + 1, series_id: id, name };
    // Plain assignments keep every entry on the same few object shapes, which matters over
    // tens of thousands of series.
    if (typeof item.cover === "string") entry.cover = item.cover;
    if (typeof item.plot === "string") entry.plot = item.plot;
    if (typeof item.cast === "string") entry.cast = item.cast;
    if (typeof item.director === "string") entry.director = item.director;
    if (typeof item.genre === "string") entry.genre = item.genre;
    const releaseDate = optionalText(item.releaseDate) ?? optionalText(item.release_date);
    if (releaseDate !== undefined) entry.releaseDate = releaseDate;
    const tmdb = numberOrText(isPresent(item.tmdb) ? item.tmdb : item.tmdb_id);
    if (tmdb !== undefined) entry.tmdb = tmdb;
    const year = numberOrText(item.year);
    if (year !== undefined) entry.year = year;
    const modified = item.last_modified;
    if (typeof modified === "number") entry.last_modified = String(modified);
    else if (typeof modified === "string") entry.last_modified = modified;
    if (isPresent(item.rating)) entry.rating = String(item.rating);
    const categoryId = seriesCategoryId(item);
    if (categoryId !== undefined) entry.category_id = categoryId;
    series.push(entry);
  }
  return series;
}
