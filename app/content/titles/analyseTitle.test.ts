import { describe, expect, it } from "vitest";
import { analyseTitle } from "./analyseTitle";
import { categoryTags, itemTags } from "./categoryTags";
import type { VersionTags } from "./versionTags";

type Case = [
  title: string,
  hint: number | undefined,
  key: string,
  year: number | undefined,
  tags: VersionTags,
];

describe("analyseTitle", () => {
  const cases: Case[] = [
    [
      "FR: Le Titre (2019) MULTI 1080p",
      undefined,
      "le titre",
      2019,
      { quality: 3, language: "multi" },
    ],
    [
      "[VOSTFR] Title 4K HDR",
      undefined,
      "title",
      undefined,
      { quality: 4, hdr: "HDR", language: "vostfr" },
    ],
    ["Title DV HDR", undefined, "title", undefined, { quality: 0, hdr: "DV" }],
    ["Title HDR DV", undefined, "title", undefined, { quality: 0, hdr: "DV" }],
    ["Title Dolby Vision", undefined, "title", undefined, { quality: 0, hdr: "DV" }],
    // A bare trailing year is only read as the year when it is the known one.
    ["Title 2019", undefined, "title 2019", undefined, { quality: 0 }],
    ["Title 2019", 2019, "title", 2019, { quality: 0 }],
    ["Title 2019", 2018, "title 2019", undefined, { quality: 0 }],
    ["Title - 2019", undefined, "title", 2019, { quality: 0 }],
    ["Title | 2019 |", undefined, "title", 2019, { quality: 0 }],
    // Lower-case or mixed-case short words are ordinary words.
    ["Hd Movie", undefined, "hd movie", undefined, { quality: 0 }],
    ["Movie x264", undefined, "movie x264", undefined, { quality: 0 }],
    ["Movie X264", undefined, "movie", undefined, { quality: 0 }],
    ["Movie HEVC Part", undefined, "movie hevc part", undefined, { quality: 0 }],
    ["Movie 4k", undefined, "movie", undefined, { quality: 4 }],
    ["Vo Movie", undefined, "vo movie", undefined, { quality: 0 }],
    // Only tags: the last one stays as title in the walk, then counts in title mode.
    ["MULTI 1080p", undefined, "", undefined, { quality: 3, language: "multi" }],
    // Leading codes are weak, trailing ones strong; explicit version words always strong.
    ["FR - Title", undefined, "title", undefined, { quality: 0, language: "fr" }],
    ["FR - Title VOSTFR", undefined, "title", undefined, { quality: 0, language: "vostfr" }],
    ["Title FR EN", undefined, "title", undefined, { quality: 0, language: "multi" }],
    ["[DE] Title [EN]", undefined, "title", undefined, { quality: 0, language: "en" }],
    ["ITA | 4K | Il Titolo", undefined, "il titolo", undefined, { quality: 4, language: "it" }],
    // A code inside the title belongs to it; quality words inside are dropped from the key.
    ["It Follows", undefined, "it follows", undefined, { quality: 0 }],
    ["The Full HD Story of Us", undefined, "the story of us", undefined, { quality: 3 }],
    ["Title WEB-DL 720p", undefined, "title", undefined, { quality: 2 }],
    ["Title Multi-Subs", undefined, "title", undefined, { quality: 0 }],
    // Accents are folded; punctuation and case go.
    ["Amélie Poulain: L'Été", undefined, "amelie poulain l ete", undefined, { quality: 0 }],
    ["Ça (2017) TRUEFRENCH", undefined, "ca", 2017, { quality: 0, language: "fr" }],
    // Words above ASCII are tags only when upper-casing makes them one ('ﬀ' → 'FF').
    ["Title Vﬀ", undefined, "title", undefined, { quality: 0, language: "fr" }],
    ["Title Vöf Mère", undefined, "title vof mere", undefined, { quality: 0 }],
    // Brackets: more than four words, unclosed or nested groups are title text.
    [
      "Title (The Very Long Subtitle Here)",
      undefined,
      "title the very long subtitle here",
      undefined,
      { quality: 0 },
    ],
    ["Title (1080p", undefined, "title", undefined, { quality: 3 }],
    ["Title (Part 2) [2019]", undefined, "title part 2", 2019, { quality: 0 }],
    ["Title (2019) (2020)", undefined, "title", 2019, { quality: 0 }],
    ["", undefined, "", undefined, { quality: 0 }],
    ["!!!", undefined, "", undefined, { quality: 0 }],
  ];

  it.each(cases)("reads %j (year hint %s)", (title, hint, key, year, tags) => {
    const analysis = analyseTitle(title, hint);
    expect(analysis.key).toBe(key);
    expect(analysis.year).toBe(year);
    expect(itemTags(analysis, undefined)).toEqual(tags);
  });

  it("points lead at the first word of the title", () => {
    expect(analyseTitle("FR: [MULTI] Le Titre").lead).toBe(2);
    expect(analyseTitle("[4K] [HDR]").lead).toBe(2);
  });

  it("keeps a leading run that is not all tags, or not before a separator", () => {
    expect(analyseTitle("FR Title: The Sequel").key).toBe("fr title the sequel");
    expect(analyseTitle("Alien: Romulus").key).toBe("alien romulus");
    // Four words before the separator are too many for a leading run.
    expect(analyseTitle("FR MULTI 4K HDR - Title").key).toBe("fr title");
  });
});

describe("item tags with category tags", () => {
  it.each<[title: string, category: string, tags: VersionTags]>([
    ["Title", "FILMS VOSTFR", { quality: 0, language: "vostfr" }],
    ["Title", "FR | FILMS 4K", { quality: 4, language: "fr" }],
    ["Title 1080p", "FILMS 4K HDR", { quality: 3, hdr: "HDR", language: undefined }],
    ["Title MULTI", "FR | FILMS", { quality: 0, language: "multi" }],
    ["FR: Title", "EN | MOVIES", { quality: 0, language: "fr" }],
    ["Title", "VOSTFR | VF", { quality: 0, language: "vostfr" }],
    ["Title", "SPORT", { quality: 0 }],
    ["Title", "CINEMA ESPAÑOL", { quality: 0 }],
  ])("%j in %j", (title, category, expected) => {
    const tags = itemTags(analyseTitle(title), categoryTags(category));
    expect(tags).toEqual(JSON.parse(JSON.stringify(expected)));
  });

  it("reads category names in title mode: codes do not count, the category language is a weak hint", () => {
    expect(categoryTags("FR | FILMS")).toEqual({ quality: 0, strong: [], weak: "fr" });
    expect(categoryTags("FILMS VF UHD")).toEqual({ quality: 4, strong: ["fr"] });
    expect(categoryTags("DE: FILME")).toMatchObject({ strong: [], weak: "de" });
    expect(categoryTags("DE FILME").weak).toBeUndefined();
  });
});
