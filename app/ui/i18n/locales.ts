/** Interface languages, French first: it is the default and the reference for every text. */
export const LOCALES = ["fr", "de", "en", "it"] as const;

export type Locale = (typeof LOCALES)[number];

export const DEFAULT_LOCALE: Locale = "fr";

/** Names shown by the first-run guide, each in its own language. */
export const LOCALE_NAMES: Readonly<Record<Locale, string>> = {
  fr: "Français",
  de: "Deutsch",
  en: "English",
  it: "Italiano",
};

/** Labels of the interface language buttons in the settings. */
export const LOCALE_CODES: Readonly<Record<Locale, string>> = {
  fr: "FR",
  de: "DE",
  en: "EN",
  it: "IT",
};

export function isLocale(value: unknown): value is Locale {
  return typeof value === "string" && (LOCALES as readonly string[]).includes(value);
}
