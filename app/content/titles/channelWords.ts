import type { Quality } from "./versionTags";

/** Quality words of channel and live category names, by tag form. */
export const CHANNEL_QUALITY_WORDS: ReadonlyMap<string, Quality> = new Map<string, Quality>([
  ["8K", 4],
  ["4K", 4],
  ["UHD", 4],
  ["2160P", 4],
  ["3840P", 4],
  ["FHD", 3],
  ["FULLHD", 3],
  ["1080P", 3],
  ["1080I", 3],
  ["HD", 2],
  ["720P", 2],
  ["SD", 1],
  ["576P", 1],
  ["480P", 1],
]);

/** Codec and format words of channel names and the label each is shown as. */
export const CHANNEL_EXTRA_WORDS: ReadonlyMap<string, string> = new Map([
  ["HEVC", "HEVC"],
  ["H265", "HEVC"],
  ["X265", "HEVC"],
  ["H264", "H264"],
  ["X264", "H264"],
  ["AVC", "H264"],
  ["HDR", "HDR"],
  ["HDR10", "HDR"],
  ["RAW", "RAW"],
  ["25FPS", "25 FPS"],
  ["50FPS", "50 FPS"],
  ["60FPS", "60 FPS"],
]);

/** Pairs of channel-name words read as one: first tag form → second tag form → merged form. */
export const CHANNEL_TWO_WORD_FORMS: ReadonlyMap<string, ReadonlyMap<string, string>> = new Map([
  ["FULL", new Map([["HD", "FHD"]])],
  ["ULTRA", new Map([["HD", "UHD"]])],
  [
    "H",
    new Map([
      ["265", "H265"],
      ["264", "H264"],
    ]),
  ],
  ["25", new Map([["FPS", "25FPS"]])],
  ["50", new Map([["FPS", "50FPS"]])],
  ["60", new Map([["FPS", "60FPS"]])],
]);
