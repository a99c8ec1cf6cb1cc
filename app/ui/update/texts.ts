// The update flow's texts. French by default; the application passes its own table once the
// localisation tables carry every key (see UpdateTexts' fields).
import type { UpdateErrorCategory } from "./errors";

export interface UpdateTexts {
  title(version: string): string;
  install: string;
  later: string;
  downloading(percent: number): string;
  hint: string;
  check: string;
  upToDate: string;
  installVersion(version: string): string;
  errors: Record<UpdateErrorCategory, string>;
}

export const FRENCH_UPDATE_TEXTS: UpdateTexts = {
  title: (version) => `Ondeo ${version} est disponible`,
  install: "Installer",
  later: "Plus tard",
  downloading: (percent) => `Téléchargement… ${percent} %`,
  hint: "Ondeo se ferme, s’installe et se rouvre tout seul ; vos réglages et profils sont conservés.",
  check: "Rechercher une mise à jour",
  upToDate: "Ondeo est à jour.",
  installVersion: (version) => `Installer ${version}`,
  errors: {
    network: "Téléchargement impossible. Vérifiez la connexion et réessayez.",
    checksum: "Le fichier reçu est abîmé. Réessayez.",
    // On the desktop a permission failure means the AppImage's folder cannot be written.
    permission:
      "Ondeo ne peut pas écrire dans le dossier de son fichier AppImage. Autorisez l’écriture dans ce dossier, puis appuyez de nouveau sur « Installer ».",
    install: "L’installation n’a pas pu démarrer.",
    signature: "Le fichier reçu n’est pas signé par Mirsel : mise à jour refusée.",
  },
};

/** The desktop permission message in every language, for the localisation tables. */
export const DESKTOP_PERMISSION_MESSAGES = {
  fr: FRENCH_UPDATE_TEXTS.errors.permission,
  de: "Ondeo kann nicht in den Ordner seiner AppImage-Datei schreiben. Erlaube das Schreiben in diesen Ordner und drücke dann nochmals auf „Installieren“.",
  en: "Ondeo can’t write to the folder of its AppImage file. Allow writing to that folder, then press “Install” again.",
  it: "Ondeo non può scrivere nella cartella del suo file AppImage. Consenti la scrittura in quella cartella, poi premi di nuovo «Installa».",
} as const;
