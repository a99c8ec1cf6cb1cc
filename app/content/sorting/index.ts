// Catalog sort options, filters and the release year they read.
export { filterCatalog, isFilterSet, type TagsLookup } from "./filterList";
export { addedTime, itemName, itemRating, type CatalogItem } from "./itemFields";
export { computeListSortKeys, seedListSortKeys, type ListSortKeys } from "./listSortKeys";
export { seedItemSortNameKey, sortNameKey } from "./nameKey";
export { releaseYear, seedReleaseCandidate } from "./releaseYear";
export { sortCatalog } from "./sortList";
export { filmTagsLookup, noGroupTags, seriesTagsLookup } from "./tagsLookup";
