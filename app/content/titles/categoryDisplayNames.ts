import type { Category } from "../../provider/types";
import { LANGUAGE_THREE_LETTER_CODES, NON_COUNTRY_TWO_LETTER_CODES } from "./categoryCodes";

/** '[FR] Films', '|DE| - Sport', '(IT) Serie' or 'FR - Films', 'ENG: News'. */
const LEADING_CATEGORY_CODE =
  /^\s*(?:[|[(]\s*([A-Z]{2,3})\s*[|\])](?:\s*[-–:|])?|([A-Z]{2,3})\s*[-–:|])/;

function looksLikeLanguageCode(code: string): boolean {
  return code.length === 2
    ? !NON_COUNTRY_TWO_LETTER_CODES.has(code)
    : LANGUAGE_THREE_LETTER_CODES.has(code);
}

/** A category name without its leading language or country code ('FR| Films' → 'Films'). */
export function shortCategoryName(name: string): string {
  const trimmed = name.trim();
  const match = LEADING_CATEGORY_CODE.exec(name);
  if (!match || !looksLikeLanguageCode(match[1] ?? match[2])) return trimmed;
  return name.slice(match[0].length).trim() || trimmed;
}

const shownNames = new WeakMap<readonly Category[], ReadonlyMap<string, string>>();

/**
 * The names shown in category lists, by category id: leading codes removed, except where two
 * categories of the list would then look the same ('FR| Films' and 'DE| Films').
 */
export function categoryDisplayNames(categories: readonly Category[]): ReadonlyMap<string, string> {
  const cached = shownNames.get(categories);
  if (cached) return cached;
  const short = categories.map((category) => shortCategoryName(category.category_name));
  const uses = new Map<string, number>();
  for (const name of short) uses.set(name.toLowerCase(), (uses.get(name.toLowerCase()) ?? 0) + 1);
  const names = new Map<string, string>();
  categories.forEach((category, index) => {
    const name = short[index];
    names.set(
      category.category_id,
      (uses.get(name.toLowerCase()) ?? 0) > 1 ? category.category_name.trim() : name,
    );
  });
  shownNames.set(categories, names);
  return names;
}
