import { describe, expect, it } from "vitest";
import { versionLabel, versionLabels } from "./versionLabels";
import type { VersionTags } from "./versionTags";

interface TestVersion {
  tags: VersionTags;
  category?: string;
}

const labels = (versions: TestVersion[], locale: "fr" | "de" | "en" | "it" = "fr") =>
  versionLabels(versions, locale, (version) => version.category);

describe("versionLabel", () => {
  it.each([
    [{ quality: 4, hdr: "HDR", language: "fr" }, "fr", "4K HDR · VF"],
    [{ quality: 3, language: "vo" }, "de", "1080p · OV"],
    [{ quality: 0, language: "vo" }, "it", "VO"],
    [{ quality: 1 }, "en", "SD"],
    [{ quality: 0, hdr: "DV" }, "fr", "DV"],
    [{ quality: 0 }, "fr", ""],
  ] as const)("%j in %s → %j", (tags, locale, label) => {
    expect(versionLabel(tags, locale)).toBe(label);
  });
});

describe("versionLabels", () => {
  it("keeps distinct labels as they are", () => {
    expect(labels([{ tags: { quality: 4 } }, { tags: { quality: 3, language: "fr" } }])).toEqual([
      "4K",
      "1080p · VF",
    ]);
  });

  it("adds the category name to shared or empty labels", () => {
    expect(
      labels([
        { tags: { quality: 3, language: "fr" }, category: "FILMS VF" },
        { tags: { quality: 3, language: "fr" }, category: "NOUVEAUTÉS" },
        { tags: { quality: 0 }, category: " CINÉMA " },
        { tags: { quality: 4 }, category: "4K" },
      ]),
    ).toEqual(["1080p · VF · FILMS VF", "1080p · VF · NOUVEAUTÉS", "CINÉMA", "4K"]);
  });

  it("numbers what is still shared or empty, per label", () => {
    expect(
      labels([
        { tags: { quality: 3 }, category: "FILMS" },
        { tags: { quality: 3 }, category: "FILMS" },
        { tags: { quality: 0 } },
        { tags: { quality: 3 }, category: "FILMS" },
        { tags: { quality: 0 } },
      ]),
    ).toEqual([
      "1080p · FILMS · 1",
      "1080p · FILMS · 2",
      "Version 1",
      "1080p · FILMS · 3",
      "Version 2",
    ]);
    expect(labels([{ tags: { quality: 0 } }], "it")).toEqual(["Versione 1"]);
  });
});
