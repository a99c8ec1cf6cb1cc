import {
  AUDIO_TAG,
  CODE_TAG,
  HDR_TAG,
  NEUTRAL_TAG,
  NO_WORD,
  QUALITY_TAG,
  tagKind,
  tagQuality,
  tagText,
} from "./tagLexicon";
import type { FoundTags, Hdr, Quality, VersionLanguage } from "./versionTags";

/**
 * How a tag word is read. STRONG: a language code says the version; WEAK: a code only hints
 * at it; TITLE: codes and technical words belong to the title, only quality, HDR and version
 * words count.
 */
export const STRONG = 0;
export const WEAK = 1;
export const TITLE = 2;
export type ApplyMode = typeof STRONG | typeof WEAK | typeof TITLE;

/** Whether a tag word (an id from the scanner, NO_WORD for other words) counts in `mode`. */
export function counts(tagId: number, mode: ApplyMode): boolean {
  if (tagId === NO_WORD) return false;
  if (mode !== TITLE) return true;
  const kind = tagKind(tagId);
  return kind !== CODE_TAG && kind !== NEUTRAL_TAG;
}

/** The `strong` list of most names, shared: they name no version. */
const NO_LANGUAGES: readonly VersionLanguage[] = Object.freeze([]);

/**
 * The tags gathered while reading one name. One tally is reused name after name, so its
 * fields keep one shape; `foundTags` hands its findings out and empties it.
 */
export class TagTally {
  quality = 0;
  hdr: Hdr | undefined = undefined;
  /** Created on the first strong language only: most names have none. */
  strong: VersionLanguage[] | undefined = undefined;
  weak: VersionLanguage | undefined = undefined;

  /** Records what a counting tag word says. */
  record(tagId: number, mode: ApplyMode): void {
    switch (tagKind(tagId)) {
      case QUALITY_TAG:
        if (tagQuality(tagId) > this.quality) this.quality = tagQuality(tagId);
        break;
      case HDR_TAG:
        // Dolby Vision, once seen, wins over plain HDR.
        if (this.hdr !== "DV") this.hdr = tagText(tagId) as Hdr;
        break;
      case AUDIO_TAG:
        this.addStrong(tagText(tagId) as VersionLanguage);
        break;
      case CODE_TAG:
        if (mode === STRONG) this.addStrong(tagText(tagId) as VersionLanguage);
        else if (this.weak === undefined) this.weak = tagText(tagId) as VersionLanguage;
        break;
    }
  }

  /** The findings as a new record; the tally is empty afterwards. */
  foundTags(): FoundTags {
    const found: FoundTags = {
      quality: this.quality as Quality,
      strong: this.strong ?? NO_LANGUAGES,
    };
    if (this.hdr !== undefined) found.hdr = this.hdr;
    if (this.weak !== undefined) found.weak = this.weak;
    this.reset();
    return found;
  }

  reset(): void {
    this.quality = 0;
    this.hdr = undefined;
    this.strong = undefined;
    this.weak = undefined;
  }

  private addStrong(language: VersionLanguage): void {
    if (this.strong === undefined) this.strong = [language];
    else this.strong.push(language);
  }
}
