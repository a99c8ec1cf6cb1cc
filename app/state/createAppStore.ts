// The one application state container: a vanilla store whose updates merge shallowly, so that
// every field an action does not change keeps its identity and observers can compare fields.
import { createStore, type StoreApi } from "zustand/vanilla";
import { initialAppData } from "./appData";
import { catalogActions } from "./actions/catalog";
import type { ActionContext, AppStoreOptions } from "./actions/context";
import { householdActions } from "./actions/household";
import { profileActions } from "./actions/profiles";
import { settingsActions } from "./actions/settings";
import { playerActions, simpleSetters } from "./actions/simpleSetters";
import { syncActions } from "./actions/sync";
import type { AppState } from "./actions/types";
import { viewerDataActions } from "./actions/viewerDataActions";

export type AppStore = StoreApi<AppState>;

export function createAppStore(options: AppStoreOptions = {}): AppStore {
  return createStore<AppState>()((set, get) => {
    const context: ActionContext = { set, get, options };
    return {
      ...initialAppData(options),
      ...simpleSetters(context),
      ...playerActions(context),
      ...profileActions(context),
      ...catalogActions(context),
      ...viewerDataActions(context),
      ...householdActions(context),
      ...settingsActions(context),
      ...syncActions(context),
    };
  });
}
