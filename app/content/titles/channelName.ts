import { channelWords } from "./channelTokens";
import { CHANNEL_EXTRA_WORDS, CHANNEL_QUALITY_WORDS } from "./channelWords";
import { displayTitle } from "./displayTitle";
import { BoundedMemo } from "./memo";
import { normalisedKey } from "./normalisedKey";
import type { Quality } from "./versionTags";

export interface ChannelNameAnalysis {
  /** The name to show, without quality and codec words. */
  base: string;
  /** `base` normalised, shared by the quality variants of one channel. */
  key: string;
  quality: Quality;
  /** Codec and format labels such as "HEVC", "H264", "HDR", "RAW", "50 FPS". */
  extras: string[];
}

const memo = new BoundedMemo<ChannelNameAnalysis>(40_000);

function tidyCutName(text: string): string {
  return text
    .replace(/[([{]\s*[)\]}]/g, " ")
    .replace(/\|\s*\|/g, "|")
    .replace(/\s+/g, " ")
    .replace(/[\s|:/·,.-]+$/, "");
}

function analyseChannelName(name: string): ChannelNameAnalysis {
  let quality: Quality = 0;
  const extras: string[] = [];
  let cut = "";
  let from = 0;
  let cuts = 0;
  let others = 0;
  for (const word of channelWords(name)) {
    const wordQuality = CHANNEL_QUALITY_WORDS.get(word.tag);
    const extra = wordQuality === undefined ? CHANNEL_EXTRA_WORDS.get(word.tag) : undefined;
    if (wordQuality === undefined && extra === undefined) {
      others++;
      continue;
    }
    if (wordQuality !== undefined && wordQuality > quality) quality = wordQuality;
    if (extra && !extras.includes(extra)) extras.push(extra);
    cut += name.slice(from, word.start);
    from = word.end;
    cuts++;
  }
  if (cuts === 0 || others === 0) {
    return { base: displayTitle(name, "live"), key: normalisedKey(name), quality: 0, extras: [] };
  }
  const rest = tidyCutName(cut + name.slice(from));
  return { base: displayTitle(rest, "live"), key: normalisedKey(rest), quality, extras };
}

/**
 * Splits a channel name into its base name and its quality and codec words, so that
 * 'TF1 HD', 'TF1 FHD' and 'TF1 4K HEVC' are recognised as variants of 'TF1'.
 */
export function channelNameAnalysis(name: string): ChannelNameAnalysis {
  return memo.get(name) ?? memo.set(name, analyseChannelName(name));
}
