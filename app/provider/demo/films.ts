// The twenty-four demonstration films in four categories.
import type { Category, Movie } from "../types";

export const DEMO_MOVIE_CATEGORIES: readonly Category[] = [
  { category_id: "vod-1", category_name: "Action" },
  { category_id: "vod-2", category_name: "Comédie" },
  { category_id: "vod-3", category_name: "Science-fiction" },
  { category_id: "vod-4", category_name: "Drame" },
];

/** Four titles per category, in category order. */
const TITLES: readonly (readonly string[])[] = [
  ["Orbite Zéro", "Poursuite à Lavaux", "Le Rempart de Givre", "Nuit Cobalt"],
  ["Les Voisins du Dessus", "Vacances à Morges", "Grande Fête au Chalet", "Fou Rire Garanti"],
  ["Colonie Sélène", "Signal 7", "Ville Prisme", "Horizon Pixel"],
  ["Eaux Profondes du Lac", "Le Fil des Jours", "Rêves en Morceaux", "La Route des Crêtes"],
];

const SYNOPSIS = {
  fr: "Un film captivant qui vous tiendra en haleine jusqu’au dernier plan.",
  de: "Ein fesselnder Film, der Sie bis zur letzten Szene in Atem hält.",
  en: "A captivating film that will keep you on the edge of your seat until the very end.",
} as const;

export const DEMO_MOVIE_COUNT = 24;

export function demoFilms(): Movie[] {
  return Array.from({ length: DEMO_MOVIE_COUNT }, (_, i) => {
    const category = i % 4;
    return {
      num: i + 1,
      stream_id: 1000 + i,
      stream_type: "movie",
      name: TITLES[category][Math.floor(i / 4) % 4],
      category_id: `vod-${category + 1}`,
      container_extension: "mp4",
      year: 2020 + (i % 5),
      duration: 90 + (i % 41),
      synopsis: { ...SYNOPSIS },
    };
  });
}
