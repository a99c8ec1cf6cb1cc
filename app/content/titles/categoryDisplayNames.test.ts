import { describe, expect, it } from "vitest";
import type { Category } from "../../provider/types";
import { categoryDisplayNames, shortCategoryName } from "./categoryDisplayNames";

describe("shortCategoryName", () => {
  it.each([
    ["FR| Films", "Films"],
    ["[IT] Serie TV", "Serie TV"],
    ["|DE| - Sport", "Sport"],
    ["(ES): Cine", "Cine"],
    ["ENG: News", "News"],
    ["FRA - Films", "Films"],
    ["CH – Sport", "Sport"],
    // Not a language or country code.
    ["HD | Films", "HD | Films"],
    ["VF - Films", "VF - Films"],
    ["XXL: Films", "XXL: Films"],
    ["ABC News", "ABC News"],
    ["FR Films", "FR Films"],
    // Nothing would remain.
    [" FR | ", "FR |"],
  ])("%j → %j", (name, shown) => {
    expect(shortCategoryName(name)).toBe(shown);
  });
});

describe("categoryDisplayNames", () => {
  const category = (category_id: string, category_name: string): Category => ({
    category_id,
    category_name,
  });

  it("shows full names where shortened names would look the same", () => {
    const list = [
      category("1", "FR| Films"),
      category("2", "DE| FILMS"),
      category("3", "IT| Serie"),
      category("4", " Sport "),
    ];
    const names = categoryDisplayNames(list);
    expect([...names]).toEqual([
      ["1", "FR| Films"],
      ["2", "DE| FILMS"],
      ["3", "Serie"],
      ["4", "Sport"],
    ]);
    expect(categoryDisplayNames(list)).toBe(names);
  });
});
