import { isAscii, stripAccents } from "./accentFold";
import { countryLanguage } from "./countryLanguages";
import { LANGUAGE_CODES } from "./languageCodes";
import {
  DICTIONARY_EXCLUDED_NAMES,
  NATIVE_AND_REGIONAL_NAMES,
  SHORT_COUNTRY_NAMES,
} from "./nativeNames";
import { REGION_CODES } from "./regionCodes";

/** Locales whose country and language names are recognised in category names, in priority order. */
export const DICTIONARY_LOCALES = ["en", "fr", "de", "it", "es", "pt", "nl"] as const;

/** The regions that have a short display name of their own ('Bosnia', 'Hong Kong', 'UK'). */
const SHORT_NAME_REGIONS = ["BA", "GB", "HK", "MM", "MO", "PS", "US"];

const MIN_NAME_LENGTH = 4;
const NOT_ALPHANUMERIC = /[^A-Z0-9]+/g;

/** Upper-case A–Z and digits only, accents dropped, other runs one space: "Côte d’Ivoire" → "COTE D IVOIRE". */
export function normaliseDictionaryName(name: string): string {
  const folded = isAscii(name) ? name : stripAccents(name);
  return folded.toUpperCase().replace(NOT_ALPHANUMERIC, " ").trim();
}

interface NameDictionary {
  /** " NAME WORDS " with a space on each side, longest first. */
  phrases: (readonly [phrase: string, language: string])[];
  words: Map<string, string>;
}

let dictionary: NameDictionary | undefined;

function displayNames(
  locale: string,
  type: "region" | "language",
  style: "long" | "short" = "long",
): Intl.DisplayNames | undefined {
  try {
    if (Intl.DisplayNames.supportedLocalesOf([locale]).length === 0) return undefined;
    return new Intl.DisplayNames([locale], { type, style, fallback: "none" });
  } catch {
    return undefined;
  }
}

function buildDictionary(): NameDictionary {
  const phrases: (readonly [string, string])[] = [];
  const seenPhrases = new Set<string>();
  const words = new Map<string, string>();
  const add = (name: string | undefined, language: string) => {
    if (!name) return;
    const normalised = normaliseDictionaryName(name);
    if (normalised.length < MIN_NAME_LENGTH || DICTIONARY_EXCLUDED_NAMES.has(normalised)) return;
    if (normalised.includes(" ")) {
      const phrase = " " + normalised + " ";
      if (!seenPhrases.has(phrase)) {
        seenPhrases.add(phrase);
        phrases.push([phrase, language]);
      }
    } else if (!words.has(normalised)) words.set(normalised, language);
  };

  for (const locale of DICTIONARY_LOCALES) {
    const regions = displayNames(locale, "region");
    if (regions) for (const code of REGION_CODES) add(regions.of(code), countryLanguage(code));
    // Short forms add the names group titles use: 'Bosnia', 'Hong Kong', 'Macau'.
    const shortRegions = displayNames(locale, "region", "short");
    if (shortRegions)
      for (const code of SHORT_NAME_REGIONS) add(shortRegions.of(code), countryLanguage(code));
    const languages = displayNames(locale, "language");
    if (languages) for (const code of LANGUAGE_CODES) add(languages.of(code), code);
  }
  for (const [name, language] of NATIVE_AND_REGIONAL_NAMES) add(name, language);
  for (const [name, language] of SHORT_COUNTRY_NAMES) add(name, language);

  // Array sort is stable: equal lengths keep their insertion order.
  phrases.sort((a, b) => b[0].length - a[0].length);
  return { phrases, words };
}

/** The language or country group that a category name names in words ('CINÉMA ITALIANO', 'EX YU FILMOVI'). */
export function dictionaryLanguage(name: string): string | undefined {
  dictionary ??= buildDictionary();
  const padded = " " + normaliseDictionaryName(name) + " ";
  for (const [phrase, language] of dictionary.phrases) {
    if (padded.includes(phrase)) return language;
  }
  for (const word of padded.split(" ")) {
    const language = word && dictionary.words.get(word);
    if (language) return language;
  }
  return undefined;
}

/** Forgets the dictionary so that the next look-up builds it again (benchmarks of the first call). */
export function dropNameDictionary(): void {
  dictionary = undefined;
}
