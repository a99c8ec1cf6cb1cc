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
import {
  VERSION_LANGUAGES,
  type FoundTags,
  type Hdr,
  type Quality,
  type VersionLanguage,
} from "./versionTags";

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

/** Shared findings by quality, HDR, single strong language and weak language (5 × 3 × 8 × 8). */
const sharedRecords = new Array<FoundTags | undefined>(960).fill(undefined);

/** 0 for none, else 1 + the language's place among the version languages. */
function languageSlot(language: VersionLanguage | undefined): number {
  return language === undefined ? 0 : VERSION_LANGUAGES.indexOf(language) + 1;
}

/** 0 for none, 1 for HDR, 2 for Dolby Vision. */
function hdrSlot(hdr: Hdr | undefined): number {
  return hdr === undefined ? 0 : hdr === "DV" ? 2 : 1;
}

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

  /**
   * The findings as a record shared with every earlier name that found the same (a new one
   * when several strong languages were found); the tally is empty afterwards. Most names of
   * a catalog find one of a few dozen combinations. Shared: do not change it.
   */
  sharedFoundTags(): FoundTags {
    const strong = this.strong;
    if (strong !== undefined && strong.length > 1) return this.foundTags();
    const slot =
      ((this.quality * 3 + hdrSlot(this.hdr)) * 8 + languageSlot(strong?.[0])) * 8 +
      languageSlot(this.weak);
    const shared = sharedRecords[slot];
    if (shared === undefined) return (sharedRecords[slot] = this.foundTags());
    this.reset();
    return shared;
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
