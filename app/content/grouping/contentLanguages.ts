// Categories hidden because they are not in the viewer's languages, and the seam where the
// parental settings add the categories they hide.
import type { Category } from "../../provider/types";
import { categoryLanguage, normaliseChosenLanguage } from "../titles";

export interface LanguageChoice {
  /** Chosen content languages; null or empty shows everything. */
  languages: readonly string[] | null;
  /** Whether categories without a language are shown. */
  unlabelled: boolean;
  /** The user asked to see all languages for now. */
  showAll: boolean;
}

const NOTHING_HIDDEN: ReadonlySet<string> = new Set();

/**
 * Ids of the categories outside the chosen languages. Never hides every category of the list:
 * a choice that would leave nothing shows everything instead.
 */
export function hiddenByLanguage(
  categories: readonly Category[],
  choice: LanguageChoice,
): ReadonlySet<string> {
  const { languages } = choice;
  if (choice.showAll || !languages || languages.length === 0) return NOTHING_HIDDEN;
  const wanted = new Set(languages.map(normaliseChosenLanguage));
  const hidden = new Set<string>();
  for (const category of categories) {
    const language = categoryLanguage(String(category.category_name ?? ""));
    const shown = language === undefined ? choice.unlabelled : wanted.has(language);
    if (!shown) hidden.add(String(category.category_id));
  }
  return hidden.size >= categories.length ? NOTHING_HIDDEN : hidden;
}

/** Whether the parental settings hide a category (supplied by the household's parental rules). */
export type ParentalHidden = (category: Category) => boolean;

/**
 * Everything hidden from a category list: the language choice and the parental settings.
 * Favourites and history pass `languages: false`: there only the parental ones go.
 */
export function hiddenCategories(
  categories: readonly Category[],
  choice: LanguageChoice | false,
  parental?: ParentalHidden,
): ReadonlySet<string> {
  const byLanguage = choice ? hiddenByLanguage(categories, choice) : NOTHING_HIDDEN;
  if (!parental) return byLanguage;
  const hidden = new Set(byLanguage);
  for (const category of categories)
    if (parental(category)) hidden.add(String(category.category_id));
  return hidden.size ? hidden : NOTHING_HIDDEN;
}
