import { mapCodeLists } from "./codeLists";

/** Language codes written before, after or in brackets around a category name ('FR| CINEMA'). */
export const PREFIX_CODE_LANGUAGES: ReadonlyMap<string, string> = mapCodeLists({
  fr: "FR FRA VF VFF VFQ VOSTFR QC",
  it: "IT ITA",
  en: "EN ENG UK GB US USA AU IE NZ",
  de: "DE GER DEU AT",
  es: "ES ESP SP LAT MX",
  pt: "PT POR BR",
  nl: "NL NED",
  ar: "AR ARA ARB",
  tr: "TR TUR",
  pl: "PL POL",
  ru: "RU RUS",
  "x-ch": "CH SUI",
  "x-be": "BE BEL",
});
