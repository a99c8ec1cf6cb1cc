// The player record: what plays now, written by the playback controller through actions.

export interface ReplayPlayback {
  title: string;
  /** Programme start and stop, seconds. */
  start: number;
  stop: number;
  /** Seconds between the programme start and the stream's first second; may be negative. */
  offset: number;
  /** The second of the live programme from which a delayed live playback started. */
  delayed?: number;
  /** True after the stream was re-requested from where it ended. */
  continued?: boolean;
}

export interface Player {
  /** Null when nothing plays. */
  url: string | null;
  title: string;
  channelId?: number;
  movieId?: number;
  seriesId?: number;
  episodeId?: number;
  episodeSeason?: number;
  episodeNumber?: number;
  resumeAt?: number;
  mode?: "integrated" | "external";
  embeddedUrl?: string;
  notice?: string;
  minimized?: boolean;
  sessionId?: string;
  replay?: ReplayPlayback;
  ended?: boolean;
  isLoading: boolean;
  isPlaying: boolean;
  error: string | null;
}

const CLOSED_KEYS = ["url", "title", "isLoading", "isPlaying", "error"];

/** The record when nothing plays. */
export function closedPlayer(): Player {
  return { url: null, title: "", isLoading: false, isPlaying: false, error: null };
}

/** Closes the player, keeping the record itself when it is already closed. */
export function closePlayer(player: Player): Player {
  const keys = Object.keys(player);
  const closed =
    keys.length === CLOSED_KEYS.length &&
    player.url === null &&
    player.title === "" &&
    !player.isLoading &&
    !player.isPlaying &&
    player.error === null;
  return closed ? player : closedPlayer();
}
