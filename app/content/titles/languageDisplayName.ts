import { FORMER_YUGOSLAVIA_NAMES } from "./languageGroupNames";

const displayNameCache = new Map<string, Intl.DisplayNames | null>();

function displayNames(locale: string, type: "region" | "language"): Intl.DisplayNames | null {
  const cacheKey = locale + ":" + type;
  let names = displayNameCache.get(cacheKey);
  if (names === undefined) {
    try {
      names = new Intl.DisplayNames([locale], { type, fallback: "none" });
    } catch {
      names = null;
    }
    displayNameCache.set(cacheKey, names);
  }
  return names;
}

function nameOf(language: string, locale: string): string | undefined {
  try {
    if (language.startsWith("x-"))
      return displayNames(locale, "region")?.of(language.slice(2).toUpperCase());
    return displayNames(locale, "language")?.of(language);
  } catch {
    // Not a well-formed code: shown as the code itself.
    return undefined;
  }
}

/**
 * The name of a category language group in the interface language: 'Français', 'Suisse'
 * for "x-ch", 'Afrique' for "x-002"; the code in capitals when no name is known.
 */
export function languageDisplayName(language: string, locale: string): string {
  if (language === "x-yu") return FORMER_YUGOSLAVIA_NAMES[locale] ?? FORMER_YUGOSLAVIA_NAMES.en;
  const name = nameOf(language, locale);
  if (!name || name.toLowerCase() === language.toLowerCase()) return language.toUpperCase();
  return name.charAt(0).toLocaleUpperCase(locale) + name.slice(1);
}
