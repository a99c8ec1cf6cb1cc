import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { analyseTitle } from "./analyseTitle";
import { categoryLanguage } from "./categoryLanguage";
import { channelNameAnalysis } from "./channelName";
import { countryLanguage } from "./countryLanguages";
import { displayTitle } from "./displayTitle";
import { DICTIONARY_EXCLUDED_NAMES } from "./nativeNames";
import { REGION_CODES } from "./regionCodes";

// Public playlists from many countries, read as they are distributed.
const PLAYLISTS = resolve(process.cwd(), "../shared/data/m3u");
const available = existsSync(PLAYLISTS);
if (!available) console.warn(`Real playlist tests skipped: ${PLAYLISTS} is missing.`);

interface Entry {
  file: string;
  name: string;
  group: string;
}

function readEntries(): Entry[] {
  const entries: Entry[] = [];
  for (const file of readdirSync(PLAYLISTS).filter((file) => file.endsWith(".m3u8"))) {
    for (const line of readFileSync(join(PLAYLISTS, file), "utf8").split(/\r?\n/)) {
      if (!line.startsWith("#EXTINF")) continue;
      const attributesEnd = line.lastIndexOf('"');
      const name = line.slice(line.indexOf(",", attributesEnd) + 1).trim();
      const group = /group-title="([^"]*)"/.exec(line)?.[1] ?? "";
      entries.push({ file, name, group });
    }
  }
  return entries;
}

/** Country codes by their English names, long and short ('Bosnia & Herzegovina', 'Hong Kong'). */
function englishCountryNames(): Map<string, string> {
  const codes = new Map<string, string>();
  for (const style of ["long", "short"] as const) {
    const names = new Intl.DisplayNames(["en"], { type: "region", style, fallback: "none" });
    for (const code of REGION_CODES) {
      const name = names.of(code);
      if (name && !codes.has(name.toLowerCase())) codes.set(name.toLowerCase(), code);
    }
  }
  return codes;
}

/** Group titles that are neither an English country name nor carry a code in brackets. */
const OTHER_GROUPS: Record<string, string | undefined> = {
  "Czech Republic": "cs",
  "Bosnia and Herzegovina": "bs",
  Korea: "ko",
  Turkey: "tr",
  Trinidad: "x-tt",
  Macau: "x-mo",
  UK: "en",
  USA: "en",
  "VOD Italy": "it",
  News: undefined,
  Business: undefined,
  Weather: undefined,
};

describe.skipIf(!available)("real playlists", () => {
  const entries = available ? readEntries() : [];
  const groups = [...new Set(entries.map((entry) => entry.group))];

  it("hold channels and group titles to test against", () => {
    expect(entries.length).toBeGreaterThan(2000);
    expect(groups.length).toBeGreaterThan(90);
  });

  it("give every group title a sensible category language", () => {
    const countries = englishCountryNames();
    for (const group of groups) {
      const bracketCode = /\(([A-Z]{2})\)$/.exec(group)?.[1];
      const country = countries.get(group.replace(/^.* \/ /, "").toLowerCase());
      let expected: string | undefined;
      if (bracketCode) expected = bracketCode.toLowerCase();
      else if (country) {
        // Country names that are common words in titles are left without a language.
        expected = DICTIONARY_EXCLUDED_NAMES.has(group.toUpperCase())
          ? undefined
          : countryLanguage(country);
      } else {
        expect(Object.keys(OTHER_GROUPS), `unexpected group title ${group}`).toContain(group);
        expected = OTHER_GROUPS[group];
      }
      expect(categoryLanguage(group), group).toBe(expected);
    }
  });

  it("keep a word of every channel name in its base name", () => {
    const hasWord = /[\p{L}\p{Nd}]/u;
    for (const { name } of entries) {
      if (!hasWord.test(name)) continue;
      const analysis = channelNameAnalysis(name);
      expect(hasWord.test(analysis.base), `${name} → ${analysis.base}`).toBe(true);
      expect(analysis.key, name).not.toBe("");
    }
  });

  it("read quality variants of the same channel under one key", () => {
    const russia = entries.filter((entry) => entry.name.startsWith("Россия-24 ("));
    expect(russia.map((entry) => channelNameAnalysis(entry.name).key)).toEqual([
      "россия 24",
      "россия 24",
    ]);
    expect(russia.map((entry) => channelNameAnalysis(entry.name).quality).sort()).toEqual([2, 3]);
  });

  it("show every on-demand title with at least one of its words and a title key", () => {
    const hasWord = /[\p{L}\p{Nd}]/u;
    for (const { file, name } of entries.filter((entry) => entry.file.includes("_zz_"))) {
      const shown = displayTitle(name, "movie");
      expect(hasWord.test(shown), `${file}: ${name} → ${shown}`).toBe(true);
      expect(analyseTitle(name).key, name).not.toBe("");
    }
  });
});
