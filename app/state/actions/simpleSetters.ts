// Setters that store their argument and do nothing else.
import type { ActionContext } from "./context";
import type { PlayerActions, SimpleSetters } from "./types";
import { closePlayer } from "../player";

export function simpleSetters({ set }: ActionContext): SimpleSetters {
  return {
    setDisplayDensity: (displayDensity) => set({ displayDensity }),
    setPlaybackPreference: (playbackPreference) => set({ playbackPreference }),
    setPictureMode: (pictureMode) => set({ pictureMode }),
    setParentalPin: (parentalPin) => set({ parentalPin }),
    setBufferSize: (bufferSize) => set({ bufferSize }),
    setStillWatchingHours: (stillWatchingHours) => set({ stillWatchingHours }),
    setStartScreen: (startScreen) => set({ startScreen }),
    setGroupQualities: (groupQualities) => set({ groupQualities }),
    setQuickStartDone: (quickStartDone) => set({ quickStartDone }),
    setAccountInfo: (accountInfo) => set({ accountInfo }),
    setProfiles: (profiles) => set({ profiles }),
    setLiveCategories: (liveCategories) => set({ liveCategories }),
    setMovieCategories: (movieCategories) => set({ movieCategories }),
    setSeriesCategories: (seriesCategories) => set({ seriesCategories }),
    setPlayer: (change) => set((state) => ({ player: { ...state.player, ...change } })),
  };
}

export function playerActions({ set }: ActionContext): PlayerActions {
  return {
    playStream: (stream, url) =>
      set({
        player: {
          url,
          title: stream.name,
          channelId: stream.stream_id,
          isLoading: false,
          isPlaying: false,
          error: null,
        },
      }),
    stopPlayback: () =>
      set((state) => {
        const player = closePlayer(state.player);
        return player === state.player ? state : { player };
      }),
    setPlayerError: (error) =>
      set((state) => ({ player: { ...state.player, error, isLoading: false } })),
  };
}
