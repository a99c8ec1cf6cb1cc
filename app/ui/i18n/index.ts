export { chooseInitialLocale } from "./chooseLocale";
export { applyDocumentLanguage, systemLanguages } from "./documentLanguage";
export { capitalise, languageGroupName, languageName, regionName } from "./displayNames";
export {
  formatDate,
  formatLongDate,
  formatNumber,
  formatRelative,
  formatTime,
  formatTimeSince,
  type DateForm,
  type RelativeUnit,
  type TimeForm,
} from "./format";
export type { TextKey, TextParams } from "./keys";
export {
  DEFAULT_LOCALE,
  LOCALE_CODES,
  LOCALE_NAMES,
  LOCALES,
  isLocale,
  type Locale,
} from "./locales";
export { translator, type Translate } from "./translator";
