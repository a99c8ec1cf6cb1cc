// Catalog loading and caching for the active subscription: the one loader of the program,
// its load states, and what the screens need to show progress.
import { isHost } from "../../host/bridge";
import { newTextUpload, openStore } from "../../host/store";
import { appStore } from "../../state/appStore";
import { XtreamClient } from "../xtream/client";
import { CatalogCache } from "./cacheFile";
import { CatalogCallOrders } from "./callOrders";
import { CatalogLoader } from "./loader";
import { createCatalogLoadStore } from "./loadState";
import { CatalogWorkRunner } from "./runWork";
import { spawnCatalogWorker } from "./spawnWorker";

export { CatalogCache, cacheFileName, cacheOwner, CATALOG_KINDS } from "./cacheFile";
export { CatalogLoader, activeProfile, type CatalogClient } from "./loader";
export type {
  CatalogLoadState,
  CatalogLoadStates,
  CatalogTransfer,
  TransferPhase,
} from "./loadState";
export {
  BAR_LABEL,
  FULL_PAGE_TITLE,
  PHASE_TEXT,
  lastUpdateForm,
  receivedMegabytes,
  transferPercent,
} from "./progress";

export const catalogLoadStates = createCatalogLoadStore();

export const catalogLoader = new CatalogLoader({
  store: appStore,
  loadStates: catalogLoadStates,
  cache: isHost()
    ? new CatalogCache((name) => openStore(name), Date.now, newTextUpload)
    : new CatalogCache(null),
  runner: new CatalogWorkRunner(() =>
    typeof Worker === "undefined" ? null : spawnCatalogWorker(),
  ),
  makeClient: (profile) => new XtreamClient(profile.baseUrl, profile.username, profile.password),
});

// Under automation the load states are reachable from page scripts, like the state container.
if (typeof navigator !== "undefined" && navigator.webdriver)
  Object.assign(globalThis, { __ondeoCatalogLoads: catalogLoadStates });

export { playbackBusy, playbackSettled } from "./callOrders";
export { CatalogCallOrders };

/** The program's call orders over the one loader. */
export const catalogCalls = new CatalogCallOrders(appStore, catalogLoader, catalogLoadStates);

/** Started once at start-up: resets on subscription changes, empties deleted copies. */
export function watchCatalog(): () => void {
  return catalogLoader.watch();
}
