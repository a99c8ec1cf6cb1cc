/** Native, regional and short names of languages and countries seen in category names. */
export const NATIVE_AND_REGIONAL_NAMES: readonly (readonly [name: string, language: string])[] = [
  ...names("el", "ELLADA", "ELLAS"),
  ...names("sq", "SHQIPERIA", "SHQIP"),
  ...names("sv", "SVERIGE"),
  ...names("no", "NORGE"),
  ...names("da", "DANMARK"),
  ...names("fi", "SUOMI"),
  ...names("hu", "MAGYAR", "MAGYARORSZAG"),
  ...names("cs", "CESKO", "CESKA"),
  ...names("pl", "POLSKA"),
  ...names("tr", "TURKIYE"),
  ...names("hr", "HRVATSKA"),
  ...names("sr", "SRBIJA"),
  ...names("bs", "BOSNA"),
  ...names("sl", "SLOVENIJA"),
  ...names("nl", "NEDERLAND"),
  ...names("x-be", "BELGIE"),
  ...names("x-ch", "SCHWEIZ", "SVIZZERA"),
  ...names("de", "OSTERREICH"),
  ...names("es", "ESPANA", "LATINO", "LATINA", "LATAM"),
  ...names("pt", "BRASIL"),
  ...names("ar", "MAGHREB", "MAGHRIB", "ARAB", "ARABE", "ARABIA"),
  ...names("fa", "FARSI", "PERSIAN"),
  ...names("ku", "KURDISTAN", "KURD"),
  ...names("bn", "BANGLA"),
  ...names("x-002", "AFRICA", "AFRIQUE", "AFRIKA", "AFRICAN", "AFRICAINE"),
  ...names("x-142", "ASIA", "ASIE", "ASIAN"),
  ...names("x-yu", "BALKAN", "BALKANS", "EXYU", "EX YU", "YUGO"),
];

/** Country names that are also common words in titles; they never name a category's language. */
export const DICTIONARY_EXCLUDED_NAMES: ReadonlySet<string> = new Set(
  (
    "JORDAN GEORGIA CHAD GRENADA GRENADE DOMINICA GUINEA NIGER MALI TOGO CUBA PANAMA JAMAICA " +
    "MONACO"
  ).split(" "),
);

function names(language: string, ...list: string[]): (readonly [string, string])[] {
  return list.map((name) => [name, language] as const);
}

/**
 * Short names of countries that providers use for group titles but that no locale's
 * display names spell alone ('Korea', 'Trinidad').
 */
export const SHORT_COUNTRY_NAMES: readonly (readonly [name: string, language: string])[] = [
  ["KOREA", "ko"],
  ["TRINIDAD", "x-tt"],
  ["HOLLAND", "nl"],
  ["ENGLAND", "en"],
];
