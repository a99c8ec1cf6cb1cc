import { describe, expect, it } from "vitest";
import type { Category } from "../../provider/types";
import { hiddenByLanguage, hiddenCategories, type LanguageChoice } from "./contentLanguages";

const categories: Category[] = [
  { category_id: "1", category_name: "FR| CINEMA" },
  { category_id: "2", category_name: "IT| CINEMA" },
  { category_id: "3", category_name: "SPORT" },
  { category_id: "4", category_name: "DOCS | BE" },
];
const choice = (change: Partial<LanguageChoice>): LanguageChoice => ({
  languages: ["fr"],
  unlabelled: true,
  showAll: false,
  ...change,
});
const ids = (set: ReadonlySet<string>) => [...set].sort();

describe("content languages", () => {
  it.each<[string, Partial<LanguageChoice>, string[]]>([
    ["hides other languages", {}, ["2", "4"]],
    ["hides unlabelled when not wanted", { unlabelled: false }, ["2", "3", "4"]],
    ["normalises country choices", { languages: ["x-fr", "x-be"] }, ["2"]],
    ["hides nothing without a choice", { languages: null }, []],
    ["hides nothing with an empty choice", { languages: [] }, []],
    ["hides nothing when showing all", { showAll: true }, []],
    ["never hides everything", { languages: ["de"], unlabelled: false }, []],
  ])("%s", (_, change, expected) => {
    expect(ids(hiddenByLanguage(categories, choice(change)))).toEqual(expected);
  });

  it("adds the parental ones, alone in favourites and history", () => {
    const parental = (category: Category) => category.category_id === "3";
    expect(ids(hiddenCategories(categories, choice({}), parental))).toEqual(["2", "3", "4"]);
    expect(ids(hiddenCategories(categories, false, parental))).toEqual(["3"]);
  });
});
