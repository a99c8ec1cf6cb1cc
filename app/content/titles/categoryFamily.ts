import { channelWords, type ChannelWord } from "./channelTokens";
import { CHANNEL_QUALITY_WORDS } from "./channelWords";
import { normalisedKey } from "./normalisedKey";

const isQualityWord = (word: ChannelWord) => CHANNEL_QUALITY_WORDS.has(word.tag);

/**
 * A key shared by live categories that differ only in quality words ('SPORT HD' and
 * 'SPORT 4K'), so that the variants of a channel are found across them. An unknown
 * category (no name) is only its own family.
 */
export function categoryFamily(name: string | undefined, categoryId: string): string {
  if (name === undefined) return "#" + categoryId;
  const kept = channelWords(name)
    .filter((word) => !isQualityWord(word))
    .map((word) => name.slice(word.start, word.end));
  return kept.length === 0 ? "=" + normalisedKey(name) : normalisedKey(kept.join(" "));
}

const BRACKETS = /[()[\]{}]/g;

/** What stood between two kept pieces of a name around removed quality words. */
function joinAround(separators: string): string {
  if (/[()[\]{}]/.test(separators)) return separators;
  if (separators.includes("|")) return " | ";
  if (/[-–]/.test(separators)) return " - ";
  return " ";
}

function tidyName(text: string): string {
  return text
    .replace(/([([{])\s+/g, "$1")
    .replace(/\s+([)\]}])/g, "$1")
    .replace(/[([{][)\]}]/g, " ")
    .replace(/\s{2,}/g, " ")
    .replace(/^[\s|:\-–]+|[\s|:\-–]+$/g, "");
}

/**
 * A live category name without its quality words, shown when the variants of one channel
 * come from several categories: 'FR | SPORT HD' → 'FR | SPORT', 'FILMS 4K - FR' → 'FILMS - FR'.
 */
export function categoryNameWithoutQuality(name: string): string {
  const words = channelWords(name);
  if (!words.some(isQualityWord) || words.every(isQualityWord)) return name.trim();

  let result = "";
  let gap = ""; // separators since the last kept word, with removed words left out
  let removedInGap = false;
  let position = 0;
  let keptBefore = false;
  for (const word of words) {
    gap += name.slice(position, word.start);
    position = word.end;
    if (isQualityWord(word)) {
      removedInGap = true;
      continue;
    }
    if (!removedInGap) result += gap;
    else result += keptBefore ? joinAround(gap) : (gap.match(BRACKETS) ?? []).join("");
    result += name.slice(word.start, word.end);
    gap = "";
    removedInGap = false;
    keptBefore = true;
  }
  gap += name.slice(position);
  result += removedInGap ? (gap.match(BRACKETS) ?? []).join("") : gap;
  return tidyName(result);
}
