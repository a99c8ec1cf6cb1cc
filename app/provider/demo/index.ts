// The demonstration catalog: what the demonstration source fills the catalog with. It is a
// module of its own so that it is loaded only when the demonstration is chosen.
import type { DemoCatalog } from "../../state/actions/types";
import { DEMO_LIVE_CATEGORIES, demoChannels } from "./channels";
import { DEMO_MOVIE_CATEGORIES, demoFilms } from "./films";
import { demoGuide } from "./guide";
import { DEMO_SERIES_CATEGORIES, demoSeries } from "./series";

export { demoSeriesDetails, isDemoSeries } from "./series";

/** The guide is laid out around the time the module was loaded. */
const LOADED_AT = Math.floor(Date.now() / 1000);

/** A fresh copy of the whole catalog; `now` (Unix seconds) places the programme guide. */
export function demoCatalog(now: number = LOADED_AT): DemoCatalog {
  const liveStreams = demoChannels();
  return {
    liveCategories: [...DEMO_LIVE_CATEGORIES],
    liveStreams,
    epgData: demoGuide(liveStreams, now),
    movieCategories: [...DEMO_MOVIE_CATEGORIES],
    movies: demoFilms(),
    seriesCategories: [...DEMO_SERIES_CATEGORIES],
    series: demoSeries(),
  };
}

/** Demonstration items have no stream address; playing one shows this text's key. */
export const DEMO_UNAVAILABLE_KEY = "unavailable" as const;
