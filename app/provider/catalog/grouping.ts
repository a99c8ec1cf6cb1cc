// The one place the catalog pipeline meets the grouping and sorting engines: computing version
// groups and sort keys in the worker and handing them to the engines' caches on the interface
// thread, so that a list is grouped and its keys are read only once.
export {
  computeFilmGroups,
  computeSeriesGroups,
  seedFilmGroups,
  seedSeriesGroups,
  type FilmGroups,
  type SeriesGroups,
  type Version,
  type VersionGroup,
} from "../../content/grouping";
export {
  versionScore,
  VERSION_LANGUAGES,
  type Hdr,
  type Quality,
  type VersionLanguage,
  type VersionTags,
} from "../../content/titles";
export {
  computeListSortKeys,
  seedItemSortNameKey,
  seedListSortKeys,
  seedReleaseCandidate,
  type ListSortKeys,
} from "../../content/sorting";
