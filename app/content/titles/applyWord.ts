import { TAG_WORDS, type TagWord } from "./tagWords";
import { HAS_DIGIT, OWN_UPPER } from "./wordFlags";
import { mergeHdr, type FoundTags, type Quality } from "./versionTags";

/**
 * How a tag word is read. "strong": a language code says the version; "weak": a code only
 * hints at it; "title": codes and technical words belong to the title, only quality, HDR
 * and version words count.
 */
export type ApplyMode = "strong" | "weak" | "title";

/**
 * The tag word a word stands for, whatever the mode, or undefined. `flags` say whether the
 * word was written in upper case and whether it has a digit.
 */
export function tagWordOf(upper: string, flags: number): TagWord | undefined {
  if (!upper) return undefined;
  const tag = TAG_WORDS.get(upper);
  // Short words only count when written as tags: "Hd" and "Vo" are ordinary words, "4k" is not.
  if (!tag || (upper.length <= 2 && !(flags & (OWN_UPPER | HAS_DIGIT)))) return undefined;
  return tag;
}

/** The tag word if it counts in `mode`: in a title, codes and technical words are title words. */
export function countingTag(tag: TagWord | undefined, mode: ApplyMode): TagWord | undefined {
  if (mode === "title" && tag && (tag.kind === "code" || tag.kind === "neutral")) return undefined;
  return tag;
}

/** Records what a counting tag says into `found`. */
export function recordTag(tag: TagWord, found: FoundTags, mode: ApplyMode): void {
  switch (tag.kind) {
    case "quality":
      if (tag.value > found.quality) found.quality = tag.value as Quality;
      break;
    case "hdr":
      found.hdr = mergeHdr(found.hdr, tag.value);
      break;
    case "audio":
      found.strong.push(tag.value);
      break;
    case "code":
      if (mode === "strong") found.strong.push(tag.value);
      else if (found.weak === undefined) found.weak = tag.value;
      break;
    case "neutral":
      break;
  }
}

/** Flags of a word given as text, for words that did not come from the scanner. */
export function wordFlags(text: string): number {
  return (text === text.toUpperCase() ? OWN_UPPER : 0) | (/[0-9]/.test(text) ? HAS_DIGIT : 0);
}

/** Records what a word says into `found`; answers whether the word counts as a tag. */
export function applyWord(
  word: { text: string; upper: string },
  found: FoundTags,
  mode: ApplyMode,
): boolean {
  const tag = countingTag(tagWordOf(word.upper, word.upper ? wordFlags(word.text) : 0), mode);
  if (tag) recordTag(tag, found, mode);
  return tag !== undefined;
}
