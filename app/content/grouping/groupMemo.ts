// Groups are computed once per list object (or seeded by the catalog worker) and reused while
// the list and its categories list are the same objects.
import type { Category, Movie, Series } from "../../provider/types";
import { computeFilmGroups, computeSeriesGroups } from "./buildGroups";
import type { FilmGroups, SeriesGroups } from "./types";

interface Memo<R> {
  categories: readonly Category[];
  result: R;
}

function memoised<T extends object, R>(
  compute: (list: readonly T[], categories: readonly Category[]) => R,
) {
  const memo = new WeakMap<readonly T[], Memo<R>>();
  return {
    get(list: readonly T[], categories: readonly Category[]): R {
      const hit = memo.get(list);
      if (hit && hit.categories === categories) return hit.result;
      const result = compute(list, categories);
      memo.set(list, { categories, result });
      return result;
    },
    seed(list: readonly T[], categories: readonly Category[], result: R): void {
      memo.set(list, { categories, result });
    },
  };
}

const films = memoised<Movie, FilmGroups>(computeFilmGroups);
const series = memoised<Series, SeriesGroups>(computeSeriesGroups);

/** The versions of every film of the list, grouped by work. */
export const filmGroups = films.get;
/** The versions of every series of the list, grouped by work. */
export const seriesGroups = series.get;
/** Stores film groups computed elsewhere (the catalog worker) as the memo for that list. */
export const seedFilmGroups = films.seed;
/** Stores series groups computed elsewhere as the memo for that list. */
export const seedSeriesGroups = series.seed;
