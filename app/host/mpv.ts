// Typed calls of the host's external-player commands and its "mpv-progress" and "mpv-ended"
// events. The playback controller decides when to use them.
import { hostBridgeCalls } from "./bridge";

/** The two bridge primitives these calls need. */
export type BridgeCalls = typeof hostBridgeCalls;

export interface PlayWithMpvArgs {
  url: string;
  /** Names this launch; comes back in the events. */
  playbackId: string;
  /** Start position in seconds; used from 30 s to 7 days. */
  resumeAt?: number | null;
  /** Read-ahead cache in seconds (1 to 300; 10 when absent). */
  cacheSecs?: number | null;
  /** Comma-separated codes, e.g. "fr,fra,fre"; absent for no preference. */
  audioLanguages?: string | null;
  /** Same form; "" turns subtitles off; absent for no preference. */
  subtitleLanguages?: string | null;
  /** Show subtitles only when the audio is in another language. */
  subtitlesIfForeign: boolean;
}

export interface MpvProgressEvent {
  playbackId: string;
  time: number;
  /** 0 when the stream has no duration (live). */
  duration: number;
  audio: string | null;
  /** null when no subtitle track is shown, or only a forced one. */
  subtitles: string | null;
}

export interface MpvEndedEvent {
  playbackId: string;
  /** false only when mpv ended by itself with success (end of file, ESC). */
  failed: boolean;
}

export function mpvCommands(bridge: BridgeCalls = hostBridgeCalls) {
  return {
    /** Resolves once mpv has started (replacing any running one); rejects with the host's text. */
    playWithMpv: (args: PlayWithMpvArgs) =>
      bridge.invoke<null>("play_with_mpv", {
        url: args.url,
        playbackId: args.playbackId,
        resumeAt: args.resumeAt ?? null,
        cacheSecs: args.cacheSecs ?? null,
        audioLanguages: args.audioLanguages ?? null,
        subtitleLanguages: args.subtitleLanguages ?? null,
        subtitlesIfForeign: args.subtitlesIfForeign,
      }),
    /** Kills the running mpv, if any; its "mpv-ended" still follows (failed). */
    stopMpv: () => bridge.invoke<null>("stop_mpv"),
    /** About every five seconds while mpv plays; resolves with the function that stops listening. */
    onMpvProgress: (listener: (event: MpvProgressEvent) => void) =>
      bridge.listen<MpvProgressEvent>("mpv-progress", listener),
    onMpvEnded: (listener: (event: MpvEndedEvent) => void) =>
      bridge.listen<MpvEndedEvent>("mpv-ended", listener),
  };
}

export const { playWithMpv, stopMpv, onMpvProgress, onMpvEnded } = mpvCommands();
