import { DEFAULT_LOCALE, isLocale, type Locale } from "./locales";

/**
 * The interface language at start: the first of the system's preferred languages whose first
 * two letters name one of ours ("de-CH" → "de"), else French.
 */
export function chooseInitialLocale(languages: readonly string[]): Locale {
  for (const language of languages) {
    const prefix = language.slice(0, 2).toLowerCase();
    if (isLocale(prefix)) return prefix;
  }
  return DEFAULT_LOCALE;
}
