import { describe, expect, it } from "vitest";

import { LOCALES, translator } from "../i18n";
import { FRENCH_UPDATE_TEXTS } from "./texts";
import { translatedUpdateTexts } from "./translatedTexts";

describe("translatedUpdateTexts", () => {
  it("matches the French defaults in French", () => {
    const fr = translatedUpdateTexts(translator("fr"));
    expect({
      ...fr,
      title: fr.title("1.3.0"),
      downloading: fr.downloading(43),
      installVersion: fr.installVersion("1.3.0"),
    }).toEqual({
      ...FRENCH_UPDATE_TEXTS,
      title: FRENCH_UPDATE_TEXTS.title("1.3.0"),
      downloading: FRENCH_UPDATE_TEXTS.downloading(43),
      installVersion: FRENCH_UPDATE_TEXTS.installVersion("1.3.0"),
    });
  });

  it.each(LOCALES)("has every text in %s, and no Android wording", (locale) => {
    const texts = translatedUpdateTexts(translator(locale));
    const all = [
      texts.install,
      texts.later,
      texts.hint,
      texts.check,
      texts.upToDate,
      ...Object.values(texts.errors),
    ];
    for (const text of all) expect(text).not.toMatch(/^update[A-Z]/);
    expect(texts.title("1.3.0")).toContain("1.3.0");
    expect(texts.errors.permission).not.toContain("Android");
    expect(texts.hint).not.toContain("Android");
  });
});
