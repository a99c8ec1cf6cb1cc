import { TAG_WORDS } from "./tagWords";
import type { WordToken } from "./tokenizer";
import { mergeHdr, type FoundTags, type Quality } from "./versionTags";

/**
 * How a tag word is read. "strong": a language code says the version; "weak": a code only
 * hints at it; "title": codes and technical words belong to the title, only quality, HDR
 * and version words count.
 */
export type ApplyMode = "strong" | "weak" | "title";

/** Records what a word says into `found`; answers whether the word counts as a tag. */
export function applyWord(word: WordToken, found: FoundTags, mode: ApplyMode): boolean {
  const upper = word.upper;
  if (!upper) return false;
  const tag = TAG_WORDS.get(upper);
  if (!tag) return false;
  // Short words only count when written as tags: "Hd" and "Vo" are ordinary words, "4k" is not.
  if (upper.length <= 2 && word.text !== upper && !/[0-9]/.test(word.text)) return false;

  switch (tag.kind) {
    case "quality":
      if (tag.value > found.quality) found.quality = tag.value as Quality;
      return true;
    case "hdr":
      found.hdr = mergeHdr(found.hdr, tag.value);
      return true;
    case "audio":
      found.strong.push(tag.value);
      return true;
    case "code":
      if (mode === "title") return false;
      if (mode === "strong") found.strong.push(tag.value);
      else if (found.weak === undefined) found.weak = tag.value;
      return true;
    case "neutral":
      return mode !== "title";
  }
}
