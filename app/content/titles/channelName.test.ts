import { describe, expect, it } from "vitest";
import { categoryFamily, categoryNameWithoutQuality } from "./categoryFamily";
import { channelNameAnalysis } from "./channelName";
import { normalisedKey } from "./normalisedKey";

describe("channelNameAnalysis", () => {
  it.each([
    ["TF1 HD", "TF1", "tf1", 2, []],
    ["TF1 FHD", "TF1", "tf1", 3, []],
    ["TF1 4K HEVC", "TF1", "tf1", 4, ["HEVC"]],
    ["TF1", "TF1", "tf1", 0, []],
    ["France 2 Full HD", "France 2", "france 2", 3, []],
    ["BeIN Sports 1 (1080p) [50 FPS]", "BeIN Sports 1", "bein sports 1", 3, ["50 FPS"]],
    ["RAI 1 H.265 HDR10 x265", "RAI 1", "rai 1", 0, ["HEVC", "HDR"]],
    ["Canal+ ＨＤ", "Canal+", "canal+", 2, []],
    ["Arte | HD | FR", "Arte | FR", "arte fr", 2, []],
    // The key keeps what the shown name drops, like the key of the same name without tags.
    ["FR: M6 HD", "M6", "fr m6", 2, []],
    ["Sky Cinéma 4K UHD", "Sky Cinéma", "sky cinema", 4, []],
    ["Россия 1 HD", "Россия 1", "россия 1", 2, []],
    // Lower-case short words are names, not tags; so is a name made only of tags.
    ["hd sd", "hd sd", "hd sd", 0, []],
    ["HD", "HD", "hd", 0, []],
    ["4K UHD", "4K UHD", "4k uhd", 0, []],
    ["Channel RAW 25fps", "Channel", "channel", 0, ["RAW", "25 FPS"]],
    ["Channel 50 FPS H 264", "Channel", "channel", 0, ["50 FPS", "H264"]],
  ])("%j → base %j, key %j, quality %d, extras %j", (name, base, key, quality, extras) => {
    expect(channelNameAnalysis(name)).toEqual({ base, key, quality, extras });
  });
});

describe("normalisedKey", () => {
  it.each([
    ["TF1 (Paris)", "tf1 paris"],
    ["Canal+  Sport", "canal+ sport"],
    ["Télé-Québec", "tele quebec"],
    ["  NHK 総合  ", "nhk 総合"],
    // Marks of other scripts stay inside their words.
    ["हिन्दी न्यूज़", "हिन्दी न्यूज़".normalize("NFD")],
    ["---", ""],
  ])("%j → %j", (text, key) => {
    expect(normalisedKey(text)).toBe(key);
  });
});

describe("categoryFamily", () => {
  it("is shared by categories that differ only in quality words", () => {
    const families = ["SPORT HD", "Sport FULL HD", "SPORT 4K", "sport"].map((name) =>
      categoryFamily(name, "1"),
    );
    expect(new Set(families)).toEqual(new Set(["sport"]));
  });

  it("keeps names made only of quality words and unknown categories apart", () => {
    expect(categoryFamily("4K UHD", "7")).toBe("=4k uhd");
    expect(categoryFamily(undefined, "7")).toBe("#7");
    expect(categoryFamily("HD", "7")).not.toBe(categoryFamily("4K", "7"));
  });
});

describe("categoryNameWithoutQuality", () => {
  it.each([
    ["FR | SPORT HD", "FR | SPORT"],
    ["SPORT HD | FR", "SPORT | FR"],
    ["FILMS 4K - FR", "FILMS - FR"],
    ["FILMS – UHD – FR", "FILMS - FR"],
    ["SPORTS (HD)", "SPORTS"],
    ["SPORT (FR HD)", "SPORT (FR)"],
    ["SPORT [HD] FR", "SPORT FR"],
    ["4K | FILMS", "FILMS"],
    ["SPORT FULL HD CANAL", "SPORT CANAL"],
    ["  SPORT  ", "SPORT"],
    ["UHD", "UHD"],
  ])("%j → %j", (name, shown) => {
    expect(categoryNameWithoutQuality(name)).toBe(shown);
  });
});
