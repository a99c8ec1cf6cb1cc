/**
 * Words naming a language or country in a category name, tried in this order. Each is
 * matched as a whole word, ignoring case.
 */
export const LANGUAGE_WORD_PATTERNS: readonly (readonly [pattern: string, language: string])[] = [
  ["(france|french|fran[cç]ais|vostfr|qu[ée]bec)", "fr"],
  ["(italia|italy|italian[oa]?)", "it"],
  ["(english|united kingdom|usa)", "en"],
  ["(germany|german|deutsch(land)?|[öo]sterreich)", "de"],
  ["(spain|spanish|espa[ñn]a|espa[ñn]ol|latino)", "es"],
  ["(portugal|portugu[eê]s[e]?|brasil|brazil)", "pt"],
  ["(nederland|dutch)", "nl"],
  ["(arabic|arab)", "ar"],
  ["(turkey|turkish|t[üu]rk(iye|çe)?)", "tr"],
  ["(poland|polska|polish)", "pl"],
  ["(russia|russian)", "ru"],
  ["(suisse|schweiz|svizzera|switzerland|swiss)", "x-ch"],
  ["(belgique|belgium|belgi[eë])", "x-be"],
];
