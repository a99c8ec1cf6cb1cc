// The application state: records, the container and its actions, persistence.
export type { AppState, AppActions, DemoCatalog, TrackChange } from "./actions/types";
export type { AppData, SeriesNews, SeriesNewsKind } from "./appData";
export { EMPTY_FILTER, MAIN_VIEWER_ID, NO_SERIES_NEWS } from "./appData";
export { appStore, persistenceStatus, restoreAppState } from "./appStore";
export { createAppStore, type AppStore } from "./createAppStore";
export type { AppStoreOptions } from "./actions/context";
export type { Player, ReplayPlayback } from "./player";
export type * from "./records";
export { accountKey } from "./rules/accountKey";
export { resumeKey, type ResumeMeta } from "./rules/resume";
export { keptReplayKey } from "./rules/keptReplays";
export { hydrate } from "./persist/hydrate";
export { STATE_FILE_NAME, type OpenStateFile, type StateFile } from "./persist/stateFile";
export type { PersistenceStatus } from "./persist/status";
export { useAppState, usePersistenceStatus } from "./useAppState";
export type { ViewerData } from "./viewerData";
