// Reading provider names: languages, versions, quality, years, display titles and adult marks.
export { analyseTitle, type TitleAnalysis } from "./analyseTitle";
export { normalisedWords, foldAccents } from "./accentFold";
export { isAdult, type AdultTestMode } from "./adultTest";
export { categoryDisplayNames, shortCategoryName } from "./categoryDisplayNames";
export { categoryFamily, categoryNameWithoutQuality } from "./categoryFamily";
export { categoryLanguage, normaliseChosenLanguage } from "./categoryLanguage";
export { categoryTags, itemTags } from "./categoryTags";
export { channelNameAnalysis, type ChannelNameAnalysis } from "./channelName";
export { displayTitle, type TitleKind } from "./displayTitle";
export { episodeDisplayTitle } from "./episodeTitle";
export { languageCensus, type LanguageCensus, type LanguageCount } from "./languageCensus";
export { languageDisplayName } from "./languageDisplayName";
export { clearTitleMemos } from "./memo";
export { normalisedKey } from "./normalisedKey";
export {
  forEachTitleWord,
  tokenizeTitle,
  type BracketGroup,
  type TitleTokens,
  type WordToken,
} from "./tokenizer";
export { versionLabel, versionLabels } from "./versionLabels";
export type { InterfaceLocale } from "./versionLabelTexts";
export {
  combineTags,
  tagsText,
  versionScore,
  VERSION_LANGUAGES,
  type FoundTags,
  type Hdr,
  type Quality,
  type VersionLanguage,
  type VersionTags,
} from "./versionTags";
export { filmYear, findYearInText, isYearLike, readYear, seriesYear } from "./years";
