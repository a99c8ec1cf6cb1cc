import { describe, expect, it } from "vitest";
import { filmYear, findYearInText, isYearLike, readYear, seriesYear } from "./years";

describe("year readers", () => {
  it.each<[value: unknown, year: number | undefined]>([
    [2019, 2019],
    [1999.7, 1999],
    [1899, undefined],
    [2100, undefined],
    ["2019", 2019],
    ["1899", undefined],
    ["19a9", undefined],
    ["2019-05-01", 2019],
    ["  1987 ", 1987],
    ["20190", undefined],
    ["May 2019", undefined],
    ["", undefined],
    [null, undefined],
    [undefined, undefined],
    [Number.NaN, undefined],
  ])("reads %j as %s", (value, year) => {
    expect(readYear(value)).toBe(year);
  });

  it("takes the first readable field of films and series", () => {
    expect(filmYear({ year: "", release_date: "2001-09-11", releasedate: "1999" })).toBe(2001);
    expect(filmYear({ year: "N/A", releasedate: "1999-01-01" })).toBe(1999);
    expect(filmYear({})).toBeUndefined();
    expect(seriesYear({ releaseDate: "2010-01-01", year: "2011" })).toBe(2010);
    expect(seriesYear({ year: "2011" })).toBe(2011);
  });

  it("finds a year anywhere in a text, not inside a longer number", () => {
    expect(findYearInText("Sortie le 12/05/2019")).toBe(2019);
    expect(findYearInText("Title (1984) 2019")).toBe(1984);
    expect(findYearInText("12019 or 20190")).toBeUndefined();
  });

  it.each([
    ["2019", true],
    ["1900", true],
    ["1800", false],
    ["201", false],
    ["2O19", false],
  ])("%j is year-like: %s", (text, yearLike) => {
    expect(isYearLike(text)).toBe(yearLike);
  });
});
