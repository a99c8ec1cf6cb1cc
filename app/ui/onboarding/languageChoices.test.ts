import { describe, expect, it } from "vitest";
import { languageChoices, preselection, toggleLanguage } from "./languageChoices";

const names = ["FR | FILMS", "FR | SÉRIES", "DE | KINO", "EN | MOVIES", "TR | DIZI", "SPORT", "4K"];

describe("language picker", () => {
  it("proposes the interface language first, then the usual ones present, the rest behind more", () => {
    const choices = languageChoices(names, "de", null);
    expect(choices.first.map((entry) => entry.language)).toEqual(["de", "fr", "en"]);
    expect(choices.more.map((entry) => entry.language)).toEqual(["tr"]);
    expect(choices.unlabelled).toBe(2);
    expect(choices.first[1]).toEqual({ language: "fr", count: 2 });
  });

  it("keeps a chosen group among the first ones", () => {
    expect(languageChoices(names, "fr", ["tr"]).first.map((e) => e.language)).toEqual([
      "fr",
      "en",
      "de",
      "tr",
    ]);
  });

  it("falls back to the most frequent groups when fewer than two usual ones occur", () => {
    const choices = languageChoices(["TR | A", "TR | B", "PL | C", "SPORT"], "fr", null);
    expect(choices.first.map((entry) => entry.language)).toEqual(["tr", "pl"]);
    expect(languageChoices(["SPORT"], "fr", null).none).toBe(true);
  });

  it("stores null once every group was removed again", () => {
    let chosen = toggleLanguage(null, "fr");
    chosen = toggleLanguage(chosen, "de");
    expect(chosen).toEqual(["fr", "de"]);
    expect(toggleLanguage(toggleLanguage(chosen, "fr"), "de")).toBeNull();
  });

  it("preselects the interface language only when categories of it exist", () => {
    expect(preselection(names, "fr")).toEqual(["fr"]);
    expect(preselection(names, "it")).toBeNull();
  });
});
