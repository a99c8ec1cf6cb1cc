// The orders in which the program asks for catalog kinds besides the screens' own hook: the
// home rows, the search and a playback that needs a list.
import type { AppState } from "../../state/actions/types";
import type { AppStore } from "../../state/createAppStore";
import type { CatalogKind } from "../types";
import type { CatalogLoader } from "./loader";
import type { CatalogLoadStore } from "./loadState";

const ORDER: readonly CatalogKind[] = ["live", "movies", "series"];

/** A playback is starting or running: a player address with playing or loading set. */
export function playbackBusy(state: AppState): boolean {
  const { player } = state;
  return (Boolean(player.url) && player.isPlaying) || player.isLoading;
}

function isEmpty(state: AppState, kind: CatalogKind): boolean {
  if (kind === "live") return state.liveStreams.length === 0;
  return (kind === "movies" ? state.movies : state.series).length === 0;
}

/** Resolves once no playback is starting or running. */
export function playbackSettled(store: AppStore): Promise<void> {
  if (!playbackBusy(store.getState())) return Promise.resolve();
  return new Promise((resolve) => {
    const unsubscribe = store.subscribe((state) => {
      if (playbackBusy(state)) return;
      unsubscribe();
      resolve();
    });
  });
}

export class CatalogCallOrders {
  constructor(
    private readonly store: AppStore,
    private readonly loader: CatalogLoader,
    private readonly loadStates: CatalogLoadStore,
  ) {}

  /** Home rows: the kinds one after the other, each once playback has settled. */
  async forHome(kinds: readonly CatalogKind[] = ORDER): Promise<void> {
    for (const kind of ORDER) {
      if (!kinds.includes(kind)) continue;
      await playbackSettled(this.store);
      await this.loader.load(kind);
    }
  }

  /**
   * Search: each kind without items, error or finished load, in order; stops when playback
   * starts or `stillOpen` turns false.
   */
  async forSearch(stillOpen: () => boolean): Promise<void> {
    for (const kind of ORDER) {
      const state = this.store.getState();
      if (!stillOpen() || playbackBusy(state)) return;
      const status = this.loadStates.getState()[kind];
      if (!isEmpty(state, kind) || status.error !== null || status.loadedAt !== null) continue;
      await this.loader.load(kind);
    }
  }

  /** A film or episode starts while its kind is still empty (not loaded, no error). */
  async forPlayback(kind: "movies" | "series"): Promise<void> {
    const status = this.loadStates.getState()[kind];
    if (isEmpty(this.store.getState(), kind) && status.error === null && status.loadedAt === null)
      await this.loader.load(kind);
  }
}
