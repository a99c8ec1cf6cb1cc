// The application's one state container and its persistence flags.
import { applyDocumentLanguage, chooseInitialLocale, systemLanguages } from "../ui/i18n";
import { createAppStore } from "./createAppStore";
import { hydrate, type HydrateOptions } from "./persist/hydrate";
import { openHostStateFile } from "./persist/hostStateFile";
import { createPersistenceStatus } from "./persist/status";

const initialLocale = chooseInitialLocale(systemLanguages());
applyDocumentLanguage(initialLocale);

export const appStore = createAppStore({
  locale: initialLocale,
  applyLocale: (locale) => applyDocumentLanguage(locale),
  // Loaded on first use only: most starts never show the demonstration.
  loadDemoCatalog: () => import("../provider/demo").then((demo) => demo.demoCatalog()),
});

export const persistenceStatus = createPersistenceStatus();

// Under automation (the end-to-end tests drive the real window through WebDriver) the container
// is reachable from page scripts, so that tests can call actions and read the state.
if (typeof navigator !== "undefined" && navigator.webdriver)
  Object.assign(globalThis, { __ondeoState: appStore, __ondeoPersistence: persistenceStatus });

/**
 * Restores the saved state from the host's state file and keeps saving it; run once at start.
 * `hydrated` in `persistenceStatus` turns true when it is done, whatever happened.
 */
export function restoreAppState(options: HydrateOptions = {}): Promise<() => void> {
  return hydrate(appStore, openHostStateFile, persistenceStatus, options);
}
