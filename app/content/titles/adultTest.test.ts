import { describe, expect, it } from "vitest";
import { isAdult } from "./adultTest";

describe("isAdult", () => {
  it.each<[text: string, title: boolean, category: boolean]>([
    ["Adultes", true, true],
    ["XXX", true, true],
    ["FR| ADULT", true, true],
    ["Films pour adultos", true, true],
    ["PORNO", true, true],
    ["Érotique", true, true],
    ["Sexy Night", true, true],
    ["SEXFILME", true, true],
    ["Film X", true, true],
    ["Films x-tra", false, false],
    ["X-Men (2000)", false, false],
    ["Hentai Club", true, true],
    ["Plaisir 18+", true, true],
    ["+18 Night", true, true],
    ["🔞 Zone", true, true],
    ["118+ channels", false, false],
    ["Top +180", false, false],
    // Words of adult categories only.
    ["FSK 18", false, true],
    ["Erwachsene", false, true],
    ["Sexe", false, true],
    ["Sesso", false, true],
    ["Charme", false, true],
    ["V.M. 18", false, true],
    ["Ab 18", false, true],
    ["Interdit aux moins de 18 ans", false, true],
    ["Déconseillé aux moins de 18", false, true],
    ["Films classés X", false, true],
    ["Films -18", false, true],
    ["(-18) Nuit", false, true],
    // Ordinary names.
    ["ab 18 Uhr", false, false],
    ["Ab 18 Monate", false, false],
    ["Ab 18:00", false, false],
    ["Start -18:00", false, false],
    ["Films -18h", false, false],
    ["FSK 180", false, false],
    ["Young adult books", false, false],
    ["Jeunes adultes", false, false],
    ["Junge Erwachsene", false, false],
    ["Adult Contemporary Radio", false, false],
    ["Pornic, ville bretonne", false, false],
    ["Adulterio", false, false],
    ["Essex Sport", false, false],
    ["Middlesex", false, false],
    ["Charmed", false, false],
    ["Kids", false, false],
  ])("%j: title %s, category %s", (text, title, category) => {
    expect(isAdult(text, "title")).toBe(title);
    expect(isAdult(text, "category")).toBe(category);
  });
});
