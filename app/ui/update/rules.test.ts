import { describe, expect, it } from "vitest";

import { errorCategory } from "./errors";
import { packageUrls, readOffer } from "./manifest";
import { releaseNoteLines } from "./releaseNotes";
import { isNewerVersion } from "./version";

describe("isNewerVersion", () => {
  it.each([
    ["1.2.0", "1.2.0", false],
    ["1.10.0", "1.2.0", true],
    ["1.2.0", "1.10.0", false],
    ["1.2.0.1", "1.2", true],
    ["1.2", "1.2.0", false],
    ["1.2.0", "1.2", false],
    ["2", "1.99.99", true],
    ["1.3.0", "1.2.0", true],
    ["01.3", "1.3", false],
    ["1.3.0-beta", "1.2.0", true], // decided at the second part, before the odd one
    ["1.2.0-beta", "1.2.0", false],
    ["1.2.1", "1.2.x", false],
    ["x.2.0", "1.0.0", false],
    ["1..2", "1.0.1", false],
    ["", "1.2.0", false],
    ["18446744073709551617", "18446744073709551616", true],
  ])("%s newer than %s: %s", (candidate, installed, newer) => {
    expect(isNewerVersion(candidate, installed)).toBe(newer);
  });
});

describe("errorCategory", () => {
  it.each([
    ["signature", "signature"],
    ["permission", "permission"],
    ["network", "network"],
    ["unsupported", "install"],
    ["storage", "install"],
    ["install", "install"],
    ["HTTP 404", "install"],
    ["HTTP 503", "install"],
    ["checksum mismatch", "checksum"],
    ["network signature", "signature"], // the order decides
    ["permission denied on network share", "permission"],
    ["", "install"],
  ])("%s → %s", (text, category) => {
    expect(errorCategory(text)).toBe(category);
    expect(errorCategory(new Error(text))).toBe(category);
  });
});

describe("releaseNoteLines", () => {
  it.each([
    ["• Guide plus rapide\n• Corrections", ["Guide plus rapide", "Corrections"]],
    ["  - one\n* two \n·three\n\n   \n", ["one", "two", "three"]],
    ["Une seule ligne", ["Une seule ligne"]],
    ["-5 % de mémoire", ["5 % de mémoire"]],
    ["• \n•", []],
    ["", []],
  ])("%j", (text, lines) => {
    expect(releaseNoteLines({ fr: text }, "fr")).toEqual(lines);
  });

  it("shows nothing for a locale without notes", () => {
    expect(releaseNoteLines({ fr: "x" }, "de")).toEqual([]);
  });
});

describe("readOffer", () => {
  const entry = { file: "Ondeo-1.3.0.AppImage", signature: "c2ln" };
  it.each([
    [
      "newer with a signed entry",
      { version: "1.3.0", notes: { fr: "n" }, desktop: { "linux-x86_64": entry } },
      true,
    ],
    ["same version", { version: "1.2.0", desktop: { "linux-x86_64": entry } }, false],
    ["no entry for the platform", { version: "1.3.0", desktop: { "other-arm64": entry } }, false],
    [
      "entry without signature",
      { version: "1.3.0", desktop: { "linux-x86_64": { file: entry.file } } },
      false,
    ],
    [
      "empty signature",
      { version: "1.3.0", desktop: { "linux-x86_64": { ...entry, signature: "" } } },
      false,
    ],
    ["version not a text", { version: 13, desktop: { "linux-x86_64": entry } }, false],
    ["no desktop member", { version: "1.3.0", android: {} }, false],
    ["not an object", [1, 2], false],
  ])("%s", (_name, manifest, offered) => {
    const offer = readOffer(manifest, "linux-x86_64", "1.2.0");
    expect(offer !== null).toBe(offered);
  });

  it("carries version, notes and entry; missing notes are an empty object", () => {
    expect(
      readOffer(
        { version: "1.3.0", notes: { fr: "a", de: 3 }, desktop: { "linux-x86_64": entry } },
        "linux-x86_64",
        "1.2",
      ),
    ).toEqual({
      version: "1.3.0",
      notes: { fr: "a" },
      file: entry,
      desktop: true,
    });
    expect(
      readOffer({ version: "1.3.0", desktop: { "linux-x86_64": entry } }, "linux-x86_64", "1.2")
        ?.notes,
    ).toEqual({});
  });
});

describe("packageUrls", () => {
  it("encodes the file name in both addresses", () => {
    expect(
      packageUrls("https://u.example", "https://www.example/dl", "Ondeo 1.3#x.AppImage"),
    ).toEqual([
      "https://u.example/app/Ondeo%201.3%23x.AppImage",
      "https://www.example/dl/Ondeo%201.3%23x.AppImage",
    ]);
  });
});
