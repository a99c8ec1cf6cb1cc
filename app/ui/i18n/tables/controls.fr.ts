import type { TextTree } from "../types";

/** Controls text table, French: series panel texts and the window controls. */
export const controlsFr = {
  series: {
    title: "Séries",
    empty: "Aucune série à afficher.",
    singular: "1 épisode",
    plural: "{n} épisodes",
    season: "Saison {n}",
    episode: "Épisode {n}",
    specials: "Épisodes spéciaux",
    loading: "Chargement des épisodes…",
    error: "Impossible de charger les épisodes. Réessayez ou vérifiez votre connexion.",
    noEpisodes: "Aucun épisode disponible.",
    xtreamOnly:
      "Les films et séries nécessitent un compte Xtream. Les listes M3U importées contiennent les chaînes en direct.",
    back: "← Retour aux catégories",
  },
  controls: {
    fullscreen: "Plein écran (F11)",
    exitFullscreen: "Quitter le plein écran (F11)",
    fullscreenError: "Le mode plein écran est indisponible. Réessayez.",
    help: "Aide",
    arrows: "Flèches : se déplacer",
    enter: "OK : choisir",
    escape: "Retour : revenir en arrière",
    fullscreenHint: "F11",
    playerHint: "Espace : lecture ou pause",
    close: "Fermer (Échap)",
  },
} as const satisfies TextTree;
