// The update texts in the interface language, from the application's text tables. The desktop
// permission message is kept here until the tables carry it (the tables' own one speaks of an
// Android screen, which this build never shows).
import type { Translate } from "../i18n";
import { DESKTOP_PERMISSION_MESSAGES, type UpdateTexts } from "./texts";

export function translatedUpdateTexts(t: Translate): UpdateTexts {
  return {
    title: (version) => t("updateTitle", { version }),
    install: t("updateInstall"),
    later: t("updateLater"),
    downloading: (percent) => t("updateDownloading", { n: percent }),
    hint: t("updateHintDesktop"),
    check: t("updateCheck"),
    upToDate: t("updateUpToDate"),
    installVersion: (version) => `${t("updateInstall")} ${version}`,
    errors: {
      network: t("updateErrorNetwork"),
      checksum: t("updateErrorChecksum"),
      permission: DESKTOP_PERMISSION_MESSAGES[t.locale],
      install: t("updateErrorInstall"),
      signature: t("updateErrorSignature"),
    },
  };
}
