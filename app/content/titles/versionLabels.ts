import {
  NUMBERED_VERSION_LABELS,
  QUALITY_LABELS,
  VERSION_LANGUAGE_LABELS,
  type InterfaceLocale,
} from "./versionLabelTexts";
import type { VersionTags } from "./versionTags";

const JOIN = " · ";

/** 'UHD HDR · VF', '1080p', 'VOSTFR' — empty when the tags say nothing. */
export function versionLabel(tags: VersionTags, locale: InterfaceLocale): string {
  const picture = [QUALITY_LABELS[tags.quality] ?? "", tags.hdr ?? ""].filter(Boolean).join(" ");
  const language = tags.language ? VERSION_LANGUAGE_LABELS[locale][tags.language] : "";
  return [picture, language].filter(Boolean).join(JOIN);
}

function isAmbiguous(labels: readonly string[], index: number): boolean {
  const label = labels[index];
  return label === "" || labels.indexOf(label) !== index || labels.lastIndexOf(label) !== index;
}

/**
 * One distinct label per version of a film or series for the version picker: the tags'
 * label, then the category's shown name where labels collide or say nothing, then a
 * running number.
 */
export function versionLabels<V extends { tags: VersionTags }>(
  versions: readonly V[],
  locale: InterfaceLocale,
  categoryNameOf: (version: V) => string | undefined,
): string[] {
  const first = versions.map((version) => versionLabel(version.tags, locale));
  const second = first.map((label, index) => {
    if (!isAmbiguous(first, index)) return label;
    const category = categoryNameOf(versions[index])?.trim();
    if (!category) return label;
    return label ? label + JOIN + category : category;
  });
  const counters = new Map<string, number>();
  return second.map((label, index) => {
    if (!isAmbiguous(second, index)) return label;
    const number = (counters.get(label) ?? 0) + 1;
    counters.set(label, number);
    return label
      ? label + JOIN + number
      : NUMBERED_VERSION_LABELS[locale].replace("{n}", String(number));
  });
}
