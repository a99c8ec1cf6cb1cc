// Subscriptions and sources. Changing the source or the active subscription always empties the
// catalog and closes the player before anything else is loaded.
import {
  defaultMainViewer,
  initialCatalogSettings,
  initialPlaybackPreference,
  MAIN_VIEWER_ID,
  resetCatalog,
  type AppData,
} from "../appData";
import { closePlayer } from "../player";
import type { Dict } from "../records";
import { accountKey } from "../rules/accountKey";
import { withoutKey, withoutPrefix } from "../rules/dict";
import { filterStreams } from "../rules/filtered";
import { emptyViewerData, type ViewerData } from "../viewerData";
import type { ActionContext } from "./context";
import type { ProfileActions } from "./types";

export const MAX_REMOVED_ACCOUNTS = 50;

/** Only the last `max` entries of a map, in their order. */
function lastEntries<T>(map: Dict<T>, max: number): Dict<T> {
  const entries = Object.entries(map);
  return entries.length <= max ? map : Object.fromEntries(entries.slice(-max));
}

/** The viewer data without the marks of one profile (keys starting with `{id}:`). */
function withoutProfileMarks<T extends Pick<ViewerData, ProfileMarkField>>(
  data: T,
  prefix: string,
): T {
  let next = data;
  for (const field of PROFILE_MARK_FIELDS) {
    const map = withoutPrefix(data[field] as Dict<unknown>, prefix);
    if (map !== data[field]) next = { ...next, [field]: map };
  }
  return next;
}
const PROFILE_MARK_FIELDS = ["resumePositions", "watched", "seriesSeen", "replayKept"] as const;
type ProfileMarkField = (typeof PROFILE_MARK_FIELDS)[number];

export function profileActions({ set, get, options }: ActionContext): ProfileActions {
  const setActiveProfile = (id: string | null) =>
    set((state) => {
      if (id !== null && id === state.activeProfileId && state.source === "xtream") return state;
      const exists = id !== null && state.profiles.some((profile) => profile.id === id);
      return {
        ...resetCatalog(),
        player: closePlayer(state.player),
        activeProfileId: exists ? id : null,
        source: exists ? "xtream" : null,
      };
    });

  /** Empties the catalog and closes the player for a source without a subscription. */
  const switchSource = (source: AppData["source"]) =>
    set((state) => ({
      ...resetCatalog(),
      player: closePlayer(state.player),
      source,
      activeProfileId: null,
    }));

  return {
    setActiveProfile,

    activateProfile: (id) => {
      const profile = get().profiles.find((item) => item.id === id);
      if (!profile) return;
      setActiveProfile(id);
      set({ householdAccount: { account: accountKey(profile), device: "", at: Date.now() } });
    },

    addProfile: (profile) =>
      set((state) => ({
        profiles: [...state.profiles, profile],
        removedAccounts: withoutKey(state.removedAccounts, accountKey(profile)),
      })),

    updateProfile: (profile) =>
      set((state) => {
        const previous = state.profiles.find((item) => item.id === profile.id);
        if (!previous) return state;
        const stored = { ...profile, updatedAt: profile.updatedAt ?? Date.now() };
        const profiles = state.profiles.map((item) => (item.id === profile.id ? stored : item));
        const credentialsChanged =
          previous.baseUrl !== profile.baseUrl ||
          previous.username !== profile.username ||
          previous.password !== profile.password;
        if (state.activeProfileId === profile.id && state.source === "xtream" && credentialsChanged)
          return { profiles, ...resetCatalog(), player: closePlayer(state.player) };
        return { profiles };
      }),

    removeProfile: (id, when) => {
      const profile = get().profiles.find((item) => item.id === id);
      if (!profile) return;
      if (get().activeProfileId === id) setActiveProfile(null);
      const prefix = `${id}:`;
      set((state) => {
        const { [accountKey(profile)]: _previous, ...others } = state.removedAccounts;
        const removedAccounts = lastEntries(
          { ...others, [accountKey(profile)]: when ?? Date.now() },
          MAX_REMOVED_ACCOUNTS,
        );
        const viewerData = Object.fromEntries(
          Object.entries(state.viewerData).map(([viewerId, data]) => [
            viewerId,
            withoutProfileMarks(data, prefix),
          ]),
        );
        return {
          ...withoutProfileMarks(state, prefix),
          profiles: state.profiles.filter((item) => item.id !== id),
          removedAccounts,
          viewerData,
        };
      });
    },

    importPlaylist: (streams, categories) => {
      switchSource("m3u");
      set((state) => ({
        liveCategories: categories,
        liveStreams: streams,
        filteredStreams: filterStreams({ ...state, liveStreams: streams }),
      }));
    },

    loadDemoData: async () => {
      switchSource("demo");
      if (!options.loadDemoCatalog) return;
      const demo = await options.loadDemoCatalog();
      if (get().source !== "demo") return;
      set({
        liveCategories: demo.liveCategories,
        liveStreams: demo.liveStreams,
        filteredStreams: demo.liveStreams,
        selectedCategoryId: null,
        epgData: demo.epgData,
        movieCategories: demo.movieCategories,
        movies: demo.movies,
        filteredMovies: demo.movies,
        seriesCategories: demo.seriesCategories,
        series: demo.series,
        filteredSeries: demo.series,
      });
    },

    clearData: () =>
      set((state) => ({
        ...resetCatalog(),
        ...initialCatalogSettings(),
        ...emptyViewerData(),
        player: closePlayer(state.player),
        quickStartDone: false,
        contentLanguages: null,
        unlabelledCategories: true,
        source: null,
        profiles: [],
        activeProfileId: null,
        displayDensity: "auto",
        playbackPreference: initialPlaybackPreference(options),
        viewers: [defaultMainViewer()],
        activeViewerId: MAIN_VIEWER_ID,
        viewerData: {},
        removedAccounts: {},
        householdAccount: null,
      })),
  };
}
