import type { VersionLanguage } from "./versionTags";

export type InterfaceLocale = "fr" | "de" | "en" | "it";

/** How the version picker names each language version, per interface language. */
export const VERSION_LANGUAGE_LABELS: Readonly<
  Record<InterfaceLocale, Readonly<Record<VersionLanguage, string>>>
> = {
  fr: { fr: "VF", vostfr: "VOSTFR", multi: "MULTI", vo: "VO", de: "DE", it: "IT", en: "EN" },
  de: { fr: "FR", vostfr: "VOSTFR", multi: "MULTI", vo: "OV", de: "DE", it: "IT", en: "EN" },
  en: { fr: "FR", vostfr: "VOSTFR", multi: "MULTI", vo: "OV", de: "DE", it: "IT", en: "EN" },
  it: { fr: "FR", vostfr: "VOSTFR", multi: "MULTI", vo: "VO", de: "DE", it: "IT", en: "EN" },
};

/** Picture quality as shown in version labels, by quality 0 to 4. */
export const QUALITY_LABELS: readonly string[] = ["", "SD", "720p", "1080p", "4K"];

/** A version that nothing else tells apart: "Version 2". */
export const NUMBERED_VERSION_LABELS: Readonly<Record<InterfaceLocale, string>> = {
  fr: "Version {n}",
  de: "Version {n}",
  en: "Version {n}",
  it: "Versione {n}",
};
