import { describe, expect, it } from "vitest";
import {
  combineTags,
  decisiveLanguage,
  tagsText,
  versionScore,
  type FoundTags,
  type VersionTags,
} from "./versionTags";

describe("decisiveLanguage", () => {
  it.each([
    [[], undefined],
    [["fr"], "fr"],
    [["fr", "fr"], "fr"],
    [["fr", "en"], "multi"],
    [["multi", "fr"], "multi"],
    [["fr", "multi", "vostfr"], "vostfr"],
  ] as const)("%j → %s", (list, language) => {
    expect(decisiveLanguage(list)).toBe(language);
  });
});

describe("combineTags", () => {
  const found = (tags: Partial<FoundTags>): FoundTags => ({ quality: 0, strong: [], ...tags });

  it("takes the item's findings first and the category's where the item says nothing", () => {
    const category = found({ quality: 4, hdr: "HDR", strong: ["vostfr"], weak: "fr" });
    expect(combineTags(found({}), category)).toEqual({
      quality: 4,
      hdr: "HDR",
      language: "vostfr",
    });
    expect(combineTags(found({ quality: 2, hdr: "DV", strong: ["en"] }), category)).toEqual({
      quality: 2,
      hdr: "DV",
      language: "en",
    });
  });

  it("ranks languages: item strong, category strong, item weak, category weak", () => {
    expect(combineTags(found({ weak: "de" }), found({ strong: ["it"], weak: "fr" })).language).toBe(
      "it",
    );
    expect(combineTags(found({ weak: "de" }), found({ weak: "fr" })).language).toBe("de");
    expect(combineTags(found({}), found({ weak: "fr" })).language).toBe("fr");
    expect(combineTags(found({}), undefined)).toEqual({ quality: 0 });
  });
});

describe("score and tags text", () => {
  it.each<[tags: VersionTags, score: number, text: string]>([
    [{ quality: 1 }, 2, "1"],
    [{ quality: 0, language: "vo" }, 3, "0.vo"],
    [{ quality: 2 }, 4, "2"],
    [{ quality: 3, hdr: "HDR", language: "fr" }, 7, "3.hdr.fr"],
    [{ quality: 4 }, 8, "4"],
    [{ quality: 4, hdr: "DV", language: "multi" }, 9, "4.dv.multi"],
  ])("%j scores %d and reads %j", (tags, score, text) => {
    expect(versionScore(tags)).toBe(score);
    expect(tagsText(tags)).toBe(text);
  });
});
