// The application's one state container and its persistence flags.
import { applyDocumentLanguage, chooseInitialLocale, systemLanguages } from "../ui/i18n";
import { createAppStore } from "./createAppStore";
import { createPersistenceStatus } from "./persist/status";

const initialLocale = chooseInitialLocale(systemLanguages());
applyDocumentLanguage(initialLocale);

export const appStore = createAppStore({
  locale: initialLocale,
  applyLocale: (locale) => applyDocumentLanguage(locale),
});

export const persistenceStatus = createPersistenceStatus();
