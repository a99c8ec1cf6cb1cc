import { COUNTRY_LANGUAGES, countryLanguage } from "./countryLanguages";
import { LANGUAGE_WORD_PATTERNS } from "./languageWordPatterns";
import { BoundedMemo } from "./memo";
import { dictionaryLanguage } from "./nameDictionary";
import { NON_LANGUAGE_TAGS } from "./nonLanguageTags";
import { PREFIX_CODE_LANGUAGES } from "./prefixCodes";

/**
 * 'FR| …', '[IT] …', 'EN - …', '(DE) …' and a name that is only a code ('UK').
 * Either case: providers write 'Fr: Films' too.
 */
const LEADING_CODE = /^\s*[|[(]?\s*([A-Za-z]{2,3})\s*(?:[|\]):•–-]|$)/;
/** '… [IT] …', '… (EN)', anywhere in the name. */
const BRACKETED_CODE = /[|[(]\s*([A-Z]{2,3})\s*[|\])]/;
/** '… | FR', '… - DE' at the end. */
const TRAILING_CODE = /[|:–-]\s*([A-Z]{2,3})\s*$/;

// Whole words in the ASCII sense: letters such as "ö" or "ç" count as edges, like spaces.
const LANGUAGE_WORDS = LANGUAGE_WORD_PATTERNS.map(
  ([pattern, language]) =>
    [new RegExp(`(?<![A-Za-z0-9_])${pattern}(?![A-Za-z0-9_])`, "i"), language] as const,
);

const memo = new BoundedMemo<string | null>(20_000);

function candidateCodes(name: string): string[] {
  const codes: string[] = [];
  for (const pattern of [LEADING_CODE, BRACKETED_CODE, TRAILING_CODE]) {
    const match = pattern.exec(name);
    if (match) codes.push(match[1]);
  }
  return codes;
}

function readCategoryLanguage(name: string): string | undefined {
  const codes = candidateCodes(name);
  for (const code of codes) {
    const language = PREFIX_CODE_LANGUAGES.get(code.toUpperCase());
    if (language) return language;
  }
  for (const [pattern, language] of LANGUAGE_WORDS) {
    if (pattern.test(name)) return language;
  }
  const named = dictionaryLanguage(name);
  if (named) return named;
  // An unknown upper-case country code such as 'DOCS | BE' or '[RO] ŞTIRI'.
  for (const code of codes) {
    if (code.length === 2 && code === code.toUpperCase() && !NON_LANGUAGE_TAGS.has(code)) {
      return countryLanguage(code);
    }
  }
  return undefined;
}

/**
 * The language group of a category, read from its name: a two-letter language code, "x-" and
 * a country code for a country without one language, or a regional group ("x-002" Africa,
 * "x-142" Asia, "x-yu" former Yugoslavia). Undefined when the name says nothing.
 */
export function categoryLanguage(name: string): string | undefined {
  let language = memo.get(name);
  if (language === undefined) language = memo.set(name, readCategoryLanguage(name) ?? null);
  return language ?? undefined;
}

/** "x-fr" chosen from a category named after France means plain French. */
export function normaliseChosenLanguage(language: string): string {
  if (!language.startsWith("x-")) return language;
  const countryValue = COUNTRY_LANGUAGES.get(language.slice(2).toUpperCase());
  return countryValue && !countryValue.startsWith("x-") ? countryValue : language;
}
