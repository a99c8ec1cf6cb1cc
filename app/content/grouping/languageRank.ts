// How well a version's language suits the viewer's audio setting: smaller is better.
import type { VersionLanguage } from "../titles";

/** "none" stands for a version without language tag. */
type RankedLanguage = VersionLanguage | "none";

const ORDERS: Record<string, readonly RankedLanguage[]> = {
  orig: ["vo", "vostfr", "multi", "none"],
  fr: ["fr", "multi", "none", "vostfr", "vo"],
  de: ["de", "multi", "none", "vo", "vostfr"],
  it: ["it", "multi", "none", "vo", "vostfr"],
  en: ["en", "multi", "none", "vo", "vostfr"],
};
const OTHER_ORDER: readonly RankedLanguage[] = ["multi", "none", "vo", "vostfr"];

/** Rank of a version language for an audio setting ("orig", a language code, …). */
export function languageRank(language: VersionLanguage | undefined, audio: string): number {
  const order = Object.hasOwn(ORDERS, audio) ? ORDERS[audio] : OTHER_ORDER;
  const position = order.indexOf(language ?? "none");
  return position < 0 ? order.length : position;
}

/** The viewer's audio language, or the interface language when none is set. */
export function audioSetting(audioLanguage: string | null | undefined, locale: string): string {
  return audioLanguage || locale;
}
