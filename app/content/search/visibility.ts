// What a viewer may see in search results, and how well each result suits their languages.
import type { Movie, Series } from "../../provider/types";
import type { Version } from "../grouping";
import { isAdult } from "../titles";
import { itemName } from "../sorting";

export interface SearchVisibility {
  /** Hidden category ids per kind (parental and content languages). */
  hidden: { live: ReadonlySet<string>; movies: ReadonlySet<string>; series: ReadonlySet<string> };
  /** A child viewer: adult titles and channels never show. */
  kids: boolean;
  /** The audio setting (viewer audio language, else interface language). */
  audio: string;
  /** The interface language, used when the audio setting is not a two-letter language. */
  locale: string;
}

const adultTitles = new WeakMap<object, boolean>();

/** Whether the item's name is adult (read once per item). */
export function adultName(item: { name: unknown }, mode: "title" | "category"): boolean {
  let value = adultTitles.get(item);
  if (value === undefined) {
    value = isAdult(itemName(item), mode);
    adultTitles.set(item, value);
  }
  return value;
}

const categoryOf = (item: { category_id?: unknown }) =>
  item.category_id == null ? "" : String(item.category_id);

/** 0 for the viewer's language, 1 for a category without language, 2 for another one. */
export function categoryLanguageRank(language: string | undefined, visibility: SearchVisibility) {
  if (language === undefined) return 1;
  const own = /^[a-z]{2}$/.test(visibility.audio) ? visibility.audio : visibility.locale;
  return language === own ? 0 : 2;
}

/** The versions of a work this viewer may see. */
export function allowedVersions<T extends Movie | Series>(
  versions: readonly Version<T>[],
  hidden: ReadonlySet<string>,
  kids: boolean,
): readonly Version<T>[] {
  let allowed: Version<T>[] | undefined;
  for (let index = 0; index < versions.length; index++) {
    const item = versions[index].item;
    const shown = !hidden.has(categoryOf(item)) && !(kids && adultName(item, "title"));
    if (shown) allowed?.push(versions[index]);
    else allowed ??= versions.slice(0, index);
  }
  return allowed ?? versions;
}

/** The series version shown: the one whose category language suits the viewer best. */
export function bestSeriesVersion(
  versions: readonly Version<Series>[],
  visibility: SearchVisibility,
  languages: Map<string, string | undefined>,
): { version: Version<Series>; rank: number } {
  let best = versions[0];
  let bestRank = Infinity;
  for (const version of versions) {
    const rank = categoryLanguageRank(languages.get(categoryOf(version.item)), visibility);
    if (rank < bestRank) {
      bestRank = rank;
      best = version;
    }
  }
  return { version: best, rank: bestRank };
}
