import type { SameKeys } from "../types";
import type { controlsFr } from "./controls.fr";

export const controlsEn: SameKeys<typeof controlsFr> = {
  series: {
    title: "Series",
    empty: "No series to show.",
    singular: "1 episode",
    plural: "{n} episodes",
    season: "Season {n}",
    episode: "Episode {n}",
    specials: "Specials",
    loading: "Loading episodes…",
    error: "The episodes couldn’t be loaded. Try again or check your connection.",
    noEpisodes: "No episodes available.",
    xtreamOnly:
      "Films and series need an Xtream account. Imported M3U lists contain live channels only.",
    back: "← Back to categories",
  },
  controls: {
    fullscreen: "Full screen (F11)",
    exitFullscreen: "Exit full screen (F11)",
    fullscreenError: "Full screen is unavailable. Try again.",
    help: "Help",
    arrows: "Arrows: move",
    enter: "OK: select",
    escape: "Back: go back",
    fullscreenHint: "F11",
    playerHint: "Space: play or pause",
    close: "Close (Esc)",
  },
};
