// The six demonstration series and the details generated for each of them.
import type { Category, Episode, Series, SeriesDetails } from "../types";

export const DEMO_SERIES_CATEGORY_ID = "demo-series";

export const DEMO_SERIES_CATEGORIES: readonly Category[] = [
  { category_id: DEMO_SERIES_CATEGORY_ID, category_name: "Ondeo · Démo" },
];

const NAMES = [
  "Les Horizons",
  "Station Léman",
  "Au-delà des Alpes",
  "Les Archives",
  "La Dernière Orbite",
  "Les Passagers",
] as const;

const FIRST_SERIES_ID = 900001;
const SEASONS = [1, 2] as const;
const EPISODES_PER_SEASON = 6;

export function demoSeries(): Series[] {
  return NAMES.map((name, index) => ({
    num: index + 1,
    series_id: FIRST_SERIES_ID + index,
    name,
    category_id: DEMO_SERIES_CATEGORY_ID,
    releaseDate: "2026",
    genre: "Démo",
  }));
}

/** True for the ids of the demonstration series. */
export function isDemoSeries(seriesId: number): boolean {
  return seriesId >= FIRST_SERIES_ID && seriesId < FIRST_SERIES_ID + NAMES.length;
}

/** Two seasons of six episodes; null for an id that is not a demonstration series. */
export function demoSeriesDetails(seriesId: number): SeriesDetails | null {
  if (!isDemoSeries(seriesId)) return null;
  const s = seriesId - FIRST_SERIES_ID + 1;
  return {
    seasons: SEASONS.map((season) => ({
      number: season,
      episodes: Array.from({ length: EPISODES_PER_SEASON }, (_, n): Episode => ({
        id: s * 100 + season * 10 + n,
        number: n + 1,
        season,
        title: "",
        extension: "mp4",
        duration: "00:42:00",
      })),
    })),
    metadata: {},
  };
}
