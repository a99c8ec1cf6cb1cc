import type { Series } from "../../provider/types";
import { analyseTitle, itemTags, seriesYear, versionScore } from "../titles";
import type { SeriesGroups, Version } from "./types";

/** The versions of the series' work, or the series alone when the grouping does not know it. */
export function versionsOfSeries(series: Series, groups: SeriesGroups): Version<Series>[] {
  const version = groups.byId.get(series.series_id);
  if (version) return version.group.versions;
  const tags = itemTags(analyseTitle(String(series.name ?? ""), seriesYear(series)), undefined);
  const alone: Version<Series> = {
    item: series,
    tags,
    score: versionScore(tags),
    group: { key: null, versions: [] },
    index: -1,
  };
  alone.group.versions.push(alone);
  return alone.group.versions;
}
