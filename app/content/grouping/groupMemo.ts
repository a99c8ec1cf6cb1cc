// Groups are computed once per list object (or seeded by the catalog worker) and reused while
// the list and its categories list are the same objects.
import type { Category, Movie, Series } from "../../provider/types";
import { computeFilmGroups, computeSeriesGroups } from "./buildGroups";
import { memoPerList } from "./listMemo";
import type { FilmGroups, SeriesGroups } from "./types";

const films = memoPerList<readonly Movie[], readonly Category[], FilmGroups>(computeFilmGroups);
const series = memoPerList<readonly Series[], readonly Category[], SeriesGroups>(
  computeSeriesGroups,
);

/** The versions of every film of the list, grouped by work. */
export const filmGroups = (list: readonly Movie[], categories: readonly Category[]) =>
  films(list, categories);
/** The versions of every series of the list, grouped by work. */
export const seriesGroups = (list: readonly Series[], categories: readonly Category[]) =>
  series(list, categories);
/** Stores film groups computed elsewhere (the catalog worker) as the memo for that list. */
export const seedFilmGroups = films.seed;
/** Stores series groups computed elsewhere as the memo for that list. */
export const seedSeriesGroups = series.seed;
