import type { Hdr, VersionLanguage } from "./versionTags";

/** What a word of a film or series title can say about the version it names. */
export type TagWord =
  | { kind: "quality"; value: number }
  | { kind: "hdr"; value: Hdr }
  | { kind: "audio"; value: VersionLanguage }
  | { kind: "code"; value: VersionLanguage }
  | { kind: "neutral" };

const quality = (value: number): TagWord => ({ kind: "quality", value });
const hdr = (value: Hdr): TagWord => ({ kind: "hdr", value });
const audio = (value: VersionLanguage): TagWord => ({ kind: "audio", value });
const code = (value: VersionLanguage): TagWord => ({ kind: "code", value });
const neutral: TagWord = { kind: "neutral" };

/**
 * Tag words of film and series titles, keyed by their upper-case form. Version words
 * ("audio") always say which version an item is; language codes only do so outside the
 * title itself, and neutral technical words are dropped without saying anything.
 */
export const TAG_WORDS: ReadonlyMap<string, TagWord> = new Map<string, TagWord>([
  ["4K", quality(4)],
  ["UHD", quality(4)],
  ["2160P", quality(4)],
  ["1080P", quality(3)],
  ["1080I", quality(3)],
  ["FHD", quality(3)],
  ["720P", quality(2)],
  ["HD", quality(2)],
  ["SD", quality(1)],
  ["576P", quality(1)],
  ["480P", quality(1)],

  ["HDR", hdr("HDR")],
  ["HDR10", hdr("HDR")],
  ["HDR10+", hdr("HDR")],
  ["DV", hdr("DV")],
  ["DOVI", hdr("DV")],

  ["VOSTFR", audio("vostfr")],
  ["VOST", audio("vostfr")],
  ["STFR", audio("vostfr")],
  ["SUBFRENCH", audio("vostfr")],
  ["MULTI", audio("multi")],
  ["VF", audio("fr")],
  ["VFF", audio("fr")],
  ["VFQ", audio("fr")],
  ["VFI", audio("fr")],
  ["VF2", audio("fr")],
  ["VOF", audio("fr")],
  ["TRUEFRENCH", audio("fr")],
  ["VO", audio("vo")],

  ["FR", code("fr")],
  ["FRA", code("fr")],
  ["FRENCH", code("fr")],
  ["DE", code("de")],
  ["GER", code("de")],
  ["DEU", code("de")],
  ["GERMAN", code("de")],
  ["IT", code("it")],
  ["ITA", code("it")],
  ["EN", code("en")],
  ["ENG", code("en")],
  ["ENGLISH", code("en")],

  ...[
    "HEVC",
    "X264",
    "X265",
    "H264",
    "H265",
    "AAC",
    "AC3",
    "DTS",
    "WEBDL",
    "WEBRIP",
    "BLURAY",
    "BDRIP",
    "BRRIP",
    "DVDRIP",
    "HDTV",
    "REMUX",
    "MSUB",
  ].map((word): [string, TagWord] => [word, neutral]),
]);

/**
 * Pairs of title words read as one tag word: first word's upper form → second word's upper
 * form → merged word.
 */
export const TITLE_TWO_WORD_FORMS: ReadonlyMap<string, ReadonlyMap<string, string>> = new Map([
  ["FULL", new Map([["HD", "FHD"]])],
  ["ULTRA", new Map([["HD", "UHD"]])],
  ["DOLBY", new Map([["VISION", "DV"]])],
  [
    "MULTI",
    new Map([
      ["SUB", "MSUB"],
      ["SUBS", "MSUB"],
    ]),
  ],
  [
    "WEB",
    new Map([
      ["DL", "WEBDL"],
      ["RIP", "WEBRIP"],
    ]),
  ],
]);
