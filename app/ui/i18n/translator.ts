import { fillPlaceholders } from "./fill";
import { formatNumber } from "./format";
import type { TextKey, TextParamsArgs } from "./keys";
import { DEFAULT_LOCALE, isLocale, type Locale } from "./locales";
import { TABLES, type TableSet } from "./tables";
import type { PlaceholderValue, TextTree } from "./types";

/**
 * Looks a text up by key in one language and fills its placeholders. Number values are written
 * as quantities with the language's grouping ("12 345"); years, codes and values already
 * formatted go in as text.
 */
export interface Translate {
  <K extends TextKey>(key: K, ...params: TextParamsArgs<K>): string;
  readonly locale: Locale;
}

function flattenInto(into: Map<string, string>, tree: TextTree | undefined, prefix = ""): void {
  if (!tree) return;
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value === "string") into.set(prefix + key, value);
    else flattenInto(into, value, `${prefix}${key}.`);
  }
}

/**
 * All texts of one language by full key. Section and feature tables the language lacks (a
 * whole table or one feature) are read in French.
 */
export function textsOf(locale: Locale, tables: TableSet): ReadonlyMap<string, string> {
  const texts = new Map<string, string>();
  flattenInto(texts, tables.interface[locale]);
  flattenInto(texts, tables.controls[locale]);
  flattenInto(texts, tables.sections.fr);
  flattenInto(texts, tables.sections[locale]);
  flattenInto(texts, tables.features.fr);
  flattenInto(texts, tables.features[locale] as TextTree | undefined);
  return texts;
}

/** A translator over the given tables; the application uses `translator`. */
export function createTranslator(locale: Locale, tables: TableSet): Translate {
  const texts = textsOf(locale, tables);
  const formatValue = (value: number) => formatNumber(locale, value);
  const translate = (key: string, params?: Readonly<Record<string, PlaceholderValue>>) => {
    // Keys are checked at compile time; a key forced past the checker shows as itself.
    const text = texts.get(key) ?? key;
    return params ? fillPlaceholders(text, params, formatValue) : text;
  };
  return Object.assign(translate, { locale }) as Translate;
}

const translators = new Map<Locale, Translate>();

/**
 * The translator of an interface language. A value that is not one of the four languages
 * (a damaged saved state) reads French.
 */
export function translator(locale: Locale): Translate {
  const language = isLocale(locale) ? locale : DEFAULT_LOCALE;
  let translate = translators.get(language);
  if (!translate) {
    translate = createTranslator(language, TABLES);
    translators.set(language, translate);
  }
  return translate;
}
