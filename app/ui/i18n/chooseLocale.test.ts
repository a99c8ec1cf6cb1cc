import { expect, test } from "vitest";
import { chooseInitialLocale } from "./chooseLocale";

test.each([
  [["de-CH", "fr"], "de"],
  [["es-ES", "de-CH"], "de"],
  [["es"], "fr"],
  [["pt-BR"], "fr"],
  [[], "fr"],
  [["EN-us", "it"], "en"],
  [["it-IT"], "it"],
  [["fr-CA", "en"], "fr"],
  [["f", "i", "it"], "it"],
] as const)("system languages %j start in %s", (languages, expected) => {
  expect(chooseInitialLocale(languages)).toBe(expected);
});
