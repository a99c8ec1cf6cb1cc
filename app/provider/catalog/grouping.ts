// The one place the catalog pipeline meets the grouping engine: computing version groups in the
// worker and handing rebuilt ones to the grouping caches, so that a list is grouped only once.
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
