import type { SameKeys } from "../types";
import type { controlsFr } from "./controls.fr";

export const controlsIt: SameKeys<typeof controlsFr> = {
  series: {
    title: "Serie",
    empty: "Nessuna serie da mostrare.",
    singular: "1 episodio",
    plural: "{n} episodi",
    season: "Stagione {n}",
    episode: "Episodio {n}",
    specials: "Episodi speciali",
    loading: "Caricamento degli episodi…",
    error: "Impossibile caricare gli episodi. Riprova o controlla la connessione.",
    noEpisodes: "Nessun episodio disponibile.",
    xtreamOnly:
      "Film e serie richiedono un account Xtream. Le liste M3U importate contengono solo i canali in diretta.",
    back: "← Torna alle categorie",
  },
  controls: {
    fullscreen: "Schermo intero (F11)",
    exitFullscreen: "Esci dallo schermo intero (F11)",
    fullscreenError: "La modalità a schermo intero non è disponibile. Riprova.",
    help: "Aiuto",
    arrows: "Frecce: spostarsi",
    enter: "OK: scegliere",
    escape: "Indietro: tornare indietro",
    fullscreenHint: "F11",
    playerHint: "Spazio: riproduci o metti in pausa",
    close: "Chiudi (Esc)",
  },
};
