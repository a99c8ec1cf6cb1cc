// Viewers: switching whose data is in the top-level fields, saving and removing viewers.
import { MAIN_VIEWER_ID, NO_SERIES_NEWS } from "../appData";
import { fixAutomaticAvatars } from "../rules/avatars";
import { withoutKey } from "../rules/dict";
import { nextStamp } from "../rules/stamp";
import { emptyViewerData, pickViewerData } from "../viewerData";
import type { ActionContext } from "./context";
import type { HouseholdActions } from "./types";

export function householdActions({ set, get }: ActionContext): HouseholdActions {
  const switchViewer = (id: string) => {
    const state = get();
    if (id === state.activeViewerId) return;
    if (!state.viewers.some((viewer) => viewer.id === id && !viewer.deleted)) return;
    const incoming = state.viewerData[id] ?? emptyViewerData();
    state.stopPlayback();
    set((current) => ({
      activeViewerId: id,
      viewerData: {
        ...withoutKey(current.viewerData, id),
        [current.activeViewerId]: pickViewerData(current),
      },
      seriesNews: NO_SERIES_NEWS,
    }));
    get().applySyncPatch({ ...emptyViewerData(), ...pickViewerData(incoming) });
  };

  return {
    switchViewer,

    saveViewer: (viewer) =>
      set((state) => {
        const at = viewer.avatarAt ?? viewer.at;
        const fixed = fixAutomaticAvatars(state.viewers, viewer.id, at);
        const exists = fixed.some((item) => item.id === viewer.id);
        const viewers = exists
          ? fixed.map((item) => (item.id === viewer.id ? viewer : item))
          : [...fixed, viewer];
        return { viewers };
      }),

    removeViewer: (id) => {
      if (id === MAIN_VIEWER_ID) return;
      if (!get().viewers.some((viewer) => viewer.id === id)) return;
      if (get().activeViewerId === id) switchViewer(MAIN_VIEWER_ID);
      set((state) => {
        const fixed = fixAutomaticAvatars(state.viewers, id, Date.now());
        const viewers = fixed.map((viewer) =>
          viewer.id === id
            ? { ...viewer, name: "", deleted: true as const, at: nextStamp(viewer.at) }
            : viewer,
        );
        return { viewers, viewerData: withoutKey(state.viewerData, id) };
      });
    },
  };
}
