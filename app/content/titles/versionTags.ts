/** Picture quality: 0 unknown, 1 SD, 2 HD (720p), 3 full HD (1080p), 4 UHD (2160p, 4K). */
export type Quality = 0 | 1 | 2 | 3 | 4;

export type Hdr = "HDR" | "DV";

export type VersionLanguage = "fr" | "vostfr" | "multi" | "vo" | "de" | "it" | "en";

export const VERSION_LANGUAGES: readonly VersionLanguage[] = [
  "fr",
  "vostfr",
  "multi",
  "vo",
  "de",
  "it",
  "en",
];

/** The tags of one film or series item. */
export interface VersionTags {
  quality: Quality;
  hdr?: Hdr;
  language?: VersionLanguage;
}

/**
 * Tags gathered while reading a name. `strong` holds languages from explicit version words
 * and from codes in strong position; `weak` the one language of a code in weak position or
 * of the category.
 */
export interface FoundTags {
  quality: Quality;
  hdr?: Hdr;
  strong: readonly VersionLanguage[];
  weak?: VersionLanguage;
}

/** One language for a list of explicit ones: subtitles win, then several languages read as multi. */
export function decisiveLanguage(list: readonly VersionLanguage[]): VersionLanguage | undefined {
  if (list.length === 0) return undefined;
  const first = list[0];
  let several = false;
  for (let index = 0; index < list.length; index++) {
    const language = list[index];
    if (language === "vostfr") return "vostfr";
    if (language !== first) several = true;
  }
  // "multi" in the list, or two different languages: either way the version is multi.
  return several || first === "multi" ? "multi" : first;
}

/** The tags of an item: its own findings first, its category's where the item says nothing. */
export function combineTags(item: FoundTags, category: FoundTags | undefined): VersionTags {
  const quality = item.quality || category?.quality || 0;
  const hdr = item.hdr ?? category?.hdr;
  const language =
    decisiveLanguage(item.strong) ??
    (category && decisiveLanguage(category.strong)) ??
    item.weak ??
    category?.weak;
  // Whole literals: a field added later would need a second block of memory.
  if (hdr) return language ? { quality, hdr, language } : { quality, hdr };
  return language ? { quality, language } : { quality };
}

/** Orders versions: unknown quality ranks between SD and HD, HDR adds a half step. */
export function versionScore(tags: VersionTags): number {
  return (tags.quality === 0 ? 1.5 : tags.quality) * 2 + (tags.hdr ? 1 : 0);
}

/** Compact text of tags as remembered in version choices, e.g. "3.hdr.fr", "0.vo", "4". */
export function tagsText(tags: VersionTags): string {
  let text = String(tags.quality);
  if (tags.hdr) text += tags.hdr === "DV" ? ".dv" : ".hdr";
  if (tags.language) text += "." + tags.language;
  return text;
}
