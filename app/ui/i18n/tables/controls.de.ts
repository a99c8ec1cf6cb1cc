import type { SameKeys } from "../types";
import type { controlsFr } from "./controls.fr";

export const controlsDe: SameKeys<typeof controlsFr> = {
  series: {
    title: "Serien",
    empty: "Keine Serien vorhanden.",
    singular: "1 Folge",
    plural: "{n} Folgen",
    season: "Staffel {n}",
    episode: "Folge {n}",
    specials: "Specials",
    loading: "Folgen werden geladen…",
    error:
      "Die Folgen konnten nicht geladen werden. Versuche es erneut oder prüfe deine Verbindung.",
    noEpisodes: "Keine Folgen verfügbar.",
    xtreamOnly:
      "Für Filme und Serien braucht es ein Xtream-Konto. Importierte M3U-Listen enthalten nur Live-Sender.",
    back: "← Zurück zu den Kategorien",
  },
  controls: {
    fullscreen: "Vollbild (F11)",
    exitFullscreen: "Vollbild beenden (F11)",
    fullscreenError: "Der Vollbildmodus ist nicht verfügbar. Versuche es erneut.",
    help: "Hilfe",
    arrows: "Pfeiltasten: bewegen",
    enter: "OK: auswählen",
    escape: "Zurück: zurückgehen",
    fullscreenHint: "F11",
    playerHint: "Leertaste: Wiedergabe oder Pause",
    close: "Schließen (Esc)",
  },
};
