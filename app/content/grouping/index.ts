// Versions of one work, their choice, channel quality variants and content languages.
export {
  collapseFilms,
  collapseList,
  collapseSeries,
  filmVersionOf,
  seriesVersionOf,
  type Collapsed,
} from "./collapse";
export { chooseVersion, seriesFollowRank, type ChoiceContext } from "./chooseVersion";
export {
  channelRows,
  channelVariants,
  forgetChosenVariants,
  nextLowerQuality,
  rememberVariant,
  rowChannel,
  variantsOfChannel,
  type ChannelRow,
  type ChannelVariants,
} from "./channelVariants";
export {
  hiddenByLanguage,
  hiddenCategories,
  type LanguageChoice,
  type ParentalHidden,
} from "./contentLanguages";
export { computeFilmGroups, computeSeriesGroups } from "./buildGroups";
export { filmGroups, seedFilmGroups, seedSeriesGroups, seriesGroups } from "./groupMemo";
export { memoPerList, type ListMemo } from "./listMemo";
export { audioSetting, languageRank } from "./languageRank";
export { versionsOfSeries } from "./seriesVersions";
export { filmTmdbId, seriesTmdbId } from "./tmdbId";
export type { FilmGroups, SeriesGroups, Version, VersionGroup } from "./types";
