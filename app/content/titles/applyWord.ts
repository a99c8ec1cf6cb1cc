import * as lexicon from "./tagLexicon";
import {
  VERSION_LANGUAGES,
  type FoundTags,
  type Hdr,
  type Quality,
  type VersionLanguage,
} from "./versionTags";

// V8 folds a module's own constants into optimised code, but reads an imported binding through
// its module cell at every use: tags are recorded with local copies.
const {
  AUDIO_TAG,
  CODE_TAG,
  DV_VALUE,
  HDR_TAG,
  NEUTRAL_TAG,
  NO_WORD,
  QUALITY_TAG,
  tagKind,
  tagValue,
} = lexicon;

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

/** A language by its tag value: 0 for none, else 1 + its place among VERSION_LANGUAGES. */
const LANGUAGE_OF_VALUE: readonly (VersionLanguage | undefined)[] = [
  undefined,
  ...VERSION_LANGUAGES,
];
const HDR_OF_VALUE: readonly (Hdr | undefined)[] = [undefined, "HDR", "DV"];

const LANGUAGE_VALUES = VERSION_LANGUAGES.length + 1;
/**
 * Shared findings by quality, HDR, the first two strong languages and the weak language
 * (5 × 3 × 8 × 8 × 8).
 */
const sharedRecords = new Array<FoundTags | undefined>(
  5 * 3 * LANGUAGE_VALUES * LANGUAGE_VALUES * LANGUAGE_VALUES,
).fill(undefined);

/**
 * The tags gathered while reading one name, kept as small numbers (the tag values of the
 * lexicon) so that reading a name allocates nothing until its findings are handed out.
 */
export class TagTally {
  quality = 0;
  /** 0, HDR_VALUE or DV_VALUE. */
  hdr = 0;
  /** Languages by tag value, in the order found. */
  private readonly strong: number[] = [0, 0, 0, 0];
  private strongCount = 0;
  /** The language of the first code in weak position, by tag value (0 for none). */
  weak = 0;

  /** Records what a counting tag word says. */
  record(tagId: number, mode: ApplyMode): void {
    const value = tagValue(tagId);
    switch (tagKind(tagId)) {
      case QUALITY_TAG:
        if (value > this.quality) this.quality = value;
        break;
      case HDR_TAG:
        // Dolby Vision, once seen, wins over plain HDR.
        if (this.hdr !== DV_VALUE) this.hdr = value;
        break;
      case AUDIO_TAG:
        this.addStrong(value);
        break;
      case CODE_TAG:
        if (mode === STRONG) this.addStrong(value);
        else if (this.weak === 0) this.weak = value;
        break;
    }
  }

  /** The findings as a new record; the tally is empty afterwards. */
  foundTags(): FoundTags {
    const count = this.strongCount;
    let strong = NO_LANGUAGES;
    if (count > 0) {
      const list: VersionLanguage[] = [];
      for (let index = 0; index < count; index++) {
        list.push(LANGUAGE_OF_VALUE[this.strong[index]]!);
      }
      strong = list;
    }
    const found: FoundTags = { quality: this.quality as Quality, strong };
    const hdr = HDR_OF_VALUE[this.hdr];
    if (hdr !== undefined) found.hdr = hdr;
    const weak = LANGUAGE_OF_VALUE[this.weak];
    if (weak !== undefined) found.weak = weak;
    this.reset();
    return found;
  }

  /**
   * The findings as a record shared with every earlier name that found the same (a new one
   * when more than two strong languages were found); the tally is empty afterwards. Most
   * names of a catalog find one of a few dozen combinations. Shared: do not change it.
   */
  sharedFoundTags(): FoundTags {
    const count = this.strongCount;
    if (count > 2) return this.foundTags();
    const first = count > 0 ? this.strong[0] : 0;
    const second = count > 1 ? this.strong[1] : 0;
    const slot =
      (((this.quality * 3 + this.hdr) * LANGUAGE_VALUES + first) * LANGUAGE_VALUES + second) *
        LANGUAGE_VALUES +
      this.weak;
    const shared = sharedRecords[slot];
    if (shared === undefined) return (sharedRecords[slot] = this.foundTags());
    this.reset();
    return shared;
  }

  reset(): void {
    this.quality = 0;
    this.hdr = 0;
    this.strongCount = 0;
    this.weak = 0;
  }

  private addStrong(language: number): void {
    this.strong[this.strongCount++] = language;
  }
}
