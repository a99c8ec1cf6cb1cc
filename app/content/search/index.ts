// Catalog search, recent searches and cast search.
export {
  castMatches,
  castSearch,
  castSearchKeys,
  normalisePerson,
  type ActorReply,
  type ActorRequest,
  type CastMatches,
} from "./castSearch";
export { matchEntries, type IndexMatches } from "./matchEntries";
export { MAX_QUERY_LENGTH, normaliseSearchText, queryCounts } from "./normalise";
export {
  RecentSearches,
  SEARCH_FILE,
  cleanQuery,
  followAppState,
  validRecent,
  withRecent,
} from "./recentSearches";
export {
  MAX_RESULTS,
  searchCatalog,
  searchReplays,
  type KindResults,
  type SearchHit,
  type SearchIndexes,
  type SearchResults,
} from "./search";
export {
  entryKey,
  filmSearchIndex,
  indexBytes,
  liveSearchIndex,
  nextIndexToBuild,
  seriesSearchIndex,
  type SearchIndex,
  type VersionEntry,
} from "./searchIndex";
export { type SearchVisibility } from "./visibility";
