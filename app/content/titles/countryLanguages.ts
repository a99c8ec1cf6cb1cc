import { mapCodeLists } from "./codeLists";

/**
 * The language a category named after a country is in, by ISO 3166 code. Countries without
 * one language map to "x-" + their code.
 */
export const COUNTRY_LANGUAGES: ReadonlyMap<string, string> = mapCodeLists({
  fr: "FR MC RE GP MQ GF PF NC YT",
  en: "GB US IE AU NZ JM",
  de: "DE AT LI",
  it: "IT SM",
  es: "ES MX AR CO CL PE VE EC GT CU BO DO HN PY SV NI CR PA UY PR",
  pt: "PT BR AO MZ CV",
  ar: "MA DZ TN LY EG SA AE QA KW BH OM YE JO LB SY IQ PS SD MR",
  el: "GR CY",
  sq: "AL XK",
  ro: "RO MD",
  sr: "RS ME",
  zh: "CN TW HK",
  "x-ch": "CH",
  "x-be": "BE",
  "x-ca": "CA",
  "x-lu": "LU",
  "x-in": "IN",
  nl: "NL",
  tr: "TR",
  pl: "PL",
  ru: "RU",
  sv: "SE",
  no: "NO",
  da: "DK",
  fi: "FI",
  is: "IS",
  hu: "HU",
  cs: "CZ",
  sk: "SK",
  bg: "BG",
  hr: "HR",
  sl: "SI",
  mk: "MK",
  bs: "BA",
  uk: "UA",
  be: "BY",
  lt: "LT",
  lv: "LV",
  et: "EE",
  fa: "IR",
  ur: "PK",
  bn: "BD",
  ja: "JP",
  ko: "KR",
  vi: "VN",
  th: "TH",
  id: "ID",
  ms: "MY",
  he: "IL",
  hy: "AM",
  ka: "GE",
  az: "AZ",
  kk: "KZ",
  uz: "UZ",
  so: "SO",
  am: "ET",
});

/** The language of a country code, or "x-" + the lower-case code for one missing from the table. */
export function countryLanguage(code: string): string {
  const upper = code.toUpperCase();
  return COUNTRY_LANGUAGES.get(upper) ?? "x-" + upper.toLowerCase();
}
