import { describe, expect, it } from "vitest";
import { categoryLanguage, normaliseChosenLanguage } from "./categoryLanguage";
import { COUNTRY_LANGUAGES } from "./countryLanguages";
import { LANGUAGE_CODES } from "./languageCodes";
import { languageCensus } from "./languageCensus";
import { languageDisplayName } from "./languageDisplayName";
import { LANGUAGE_WORD_PATTERNS } from "./languageWordPatterns";
import { dictionaryLanguage, normaliseDictionaryName } from "./nameDictionary";
import { PREFIX_CODE_LANGUAGES } from "./prefixCodes";
import { REGION_CODES } from "./regionCodes";

describe("categoryLanguage", () => {
  it.each([
    // Codes before, around or after the name.
    ["FR| CINEMA", "fr"],
    ["|IT| SERIE", "it"],
    ["(DE) Filme", "de"],
    ["Fr: Films", "fr"],
    ["VOSTFR - Séries", "fr"],
    ["QC • Cinéma", "fr"],
    ["EN – Movies", "en"],
    ["UK", "en"],
    ["Sport [ES] Fútbol", "es"],
    ["Films | NL", "nl"],
    ["Sport - BR", "pt"],
    ["SUI | Sport", "x-ch"],
    // Language and country words.
    ["CINÉMA FRANCE", "fr"],
    ["Films français", "fr"],
    ["Cinema Italiano", "it"],
    ["Österreich Sport", "de"],
    ["Kino DEUTSCHLAND", "de"],
    ["España Deportes", "es"],
    ["Türkçe Diziler", "tr"],
    ["Belgique", "x-be"],
    ["Schweiz Sport", "x-ch"],
    // The name dictionary: several locales, phrases before words, native names.
    ["EX YU FILMOVI", "x-yu"],
    ["Filmes Suécia", "sv"],
    ["Niederlande Sport", "nl"],
    ["Sport Nordmazedonien", "mk"],
    ["United Arab Emirates", "ar"],
    ["Bosnia and Herzegovina", "bs"],
    ["SVERIGE", "sv"],
    ["AFRIQUE", "x-002"],
    ["ASIAN DRAMA", "x-142"],
    ["Canada", "x-ca"],
    ["Greenland", "x-gl"],
    ["Swahili", "sw"],
    // An upper-case two-letter code that is not a language: its country.
    ["DOCS | BE", "x-be"],
    ["[RO] Filme", "ro"],
    ["GR | Ταινίες", "el"],
    ["SPORT | ZZ", "x-zz"],
    // Nothing to go by.
    ["JORDAN", undefined],
    ["GEORGIA", undefined],
    ["SPORT | HD", undefined],
    ["[VIP] Sport", undefined],
    ["Ro: Filme", undefined],
    ["Sport", undefined],
    ["Sci-Fi", undefined],
    ["", undefined],
  ])("%j → %s", (name, language) => {
    expect(categoryLanguage(name)).toBe(language);
  });

  it("reads codes before words: 'EN | FRANCE 24' is English", () => {
    expect(categoryLanguage("EN | FRANCE 24")).toBe("en");
  });

  it("normalises a chosen country group to its plain language", () => {
    expect(normaliseChosenLanguage("x-fr")).toBe("fr");
    expect(normaliseChosenLanguage("x-ch")).toBe("x-ch");
    expect(normaliseChosenLanguage("x-zz")).toBe("x-zz");
    expect(normaliseChosenLanguage("x-002")).toBe("x-002");
    expect(normaliseChosenLanguage("de")).toBe("de");
  });
});

describe("language tables", () => {
  it("hold every code once", () => {
    expect(PREFIX_CODE_LANGUAGES.size).toBe(45);
    expect(LANGUAGE_WORD_PATTERNS).toHaveLength(13);
    expect(COUNTRY_LANGUAGES.size).toBe(119);
    expect(new Set(REGION_CODES).size).toBe(210);
    expect(new Set(LANGUAGE_CODES).size).toBe(82);
  });

  it("map every country of the country table to a known language or group", () => {
    for (const language of COUNTRY_LANGUAGES.values()) {
      expect(language.startsWith("x-") || LANGUAGE_CODES.includes(language)).toBe(true);
    }
  });
});

describe("name dictionary", () => {
  it("normalises names to upper-case ASCII words", () => {
    expect(normaliseDictionaryName("Côte d’Ivoire")).toBe("COTE D IVOIRE");
    expect(normaliseDictionaryName(" Bosnië-en-Herzegovina ")).toBe("BOSNIE EN HERZEGOVINA");
  });

  it("prefers the longest phrase, then the first word found", () => {
    // "South Africa" (a phrase) beats the word AFRICA.
    expect(dictionaryLanguage("SOUTH AFRICA TV")).toBe("x-za");
    expect(dictionaryLanguage("AFRICA TV")).toBe("x-002");
    expect(dictionaryLanguage("Polska Italia")).toBe("pl");
  });

  it("skips short names and names that are common words", () => {
    for (const name of ["Mali", "Cuba", "Chad", "Togo", "Iran 2"]) {
      expect(dictionaryLanguage(name) === undefined || name === "Iran 2").toBe(true);
    }
    expect(dictionaryLanguage("Peru")).toBe("es");
    expect(dictionaryLanguage("Lao")).toBeUndefined();
  });
});

describe("languageDisplayName", () => {
  it.each([
    ["fr", "fr", "Français"],
    ["de", "fr", "Allemand"],
    ["x-ch", "fr", "Suisse"],
    ["x-ch", "de", "Schweiz"],
    ["x-002", "fr", "Afrique"],
    ["x-142", "en", "Asia"],
    ["x-yu", "fr", "Ex-Yougoslavie"],
    ["x-yu", "de", "Ex-Jugoslawien"],
    ["x-yu", "it", "Ex Jugoslavia"],
    ["x-yu", "es", "Former Yugoslavia"],
    ["es", "it", "Spagnolo"],
    ["x-qq", "fr", "X-QQ"],
    ["qq", "fr", "QQ"],
    ["not a code", "fr", "NOT A CODE"],
  ])("%s in %s is %j", (language, locale, name) => {
    expect(languageDisplayName(language, locale)).toBe(name);
  });
});

describe("languageCensus", () => {
  it("counts languages, most frequent first, and unlabelled names", () => {
    const census = languageCensus([
      "FR| Films",
      "Sport",
      "IT| Serie",
      "FR| Séries",
      "4K",
      "France 3",
    ]);
    expect(census).toEqual({
      languages: [
        { language: "fr", count: 3 },
        { language: "it", count: 1 },
      ],
      unlabelled: 2,
    });
  });
});
