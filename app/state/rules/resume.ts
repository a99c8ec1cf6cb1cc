// Resume positions and watched marks: where to resume a film, episode or catch-up programme,
// and which titles were watched to the end.
import type { Dict, ResumeEntry } from "../records";
import { hasKey, lowestKey, withoutKey } from "./dict";

export const MIN_RESUME_SECONDS = 30;
/** A title counts as finished within this many seconds of its end. */
export const FINISHED_WITHIN_SECONDS = 30;
export const MAX_RESUME_ENTRIES = 200;
export const MAX_REPLAY_ENTRIES_PER_PROFILE = 50;
export const MAX_WATCHED = 2000;
export const MAX_RESUME_TITLE = 200;

const REPLAY_MARK = ":replay:";
const EPISODE_MARK = ":episode:";

export interface ResumeMeta {
  title?: string;
  series?: number;
  season?: number;
  episode?: number;
}

export interface ResumeFields {
  resumePositions: Dict<ResumeEntry>;
  watched: Dict<number>;
}

export type ResumeKind = "movie" | "episode" | "replay";

/** `{profile id}:{kind}:{id}`; for a replay the id is `{channel id}_{programme start}`. */
export function resumeKey(profileId: string, kind: ResumeKind, id: number | string): string {
  return `${profileId}:${kind}:${id}`;
}

/**
 * The resume fields after a position report. Fields that do not change keep their identity;
 * an ignored report returns the input object itself.
 */
export function withResumePosition(
  fields: ResumeFields,
  key: string,
  time: number,
  duration: number,
  meta: ResumeMeta | undefined,
  now: number,
): ResumeFields {
  if (!key || !Number.isFinite(time) || !Number.isFinite(duration) || duration <= 0) return fields;
  const finished = time >= duration - FINISHED_WITHIN_SECONDS;
  const watched = finished ? withWatchedMark(fields.watched, key, now) : fields.watched;
  const previous = hasKey(fields.resumePositions, key) ? fields.resumePositions[key] : undefined;
  let positions = fields.resumePositions;

  const replayAt = key.indexOf(REPLAY_MARK);
  if (replayAt >= 0) {
    if (time >= MIN_RESUME_SECONDS) {
      const entry: ResumeEntry = { time: Math.min(time, duration - 1), duration, at: now };
      const title = meta?.title ?? previous?.title;
      if (title) entry.title = title.slice(0, MAX_RESUME_TITLE);
      positions = keepNewestReplays(
        { ...positions, [key]: entry },
        key.slice(0, replayAt + REPLAY_MARK.length),
      );
    }
  } else if (time < MIN_RESUME_SECONDS || finished) {
    positions = withoutKey(positions, key);
  } else {
    const entry: ResumeEntry = { time, duration, at: now };
    if (key.includes(EPISODE_MARK)) Object.assign(entry, episodeFields(meta, previous));
    positions = { ...positions, [key]: entry };
  }

  positions = capByOldest(positions, MAX_RESUME_ENTRIES, (entry) => entry.at);
  if (positions === fields.resumePositions && watched === fields.watched) return fields;
  return { resumePositions: positions, watched };
}

function withWatchedMark(watched: Dict<number>, key: string, now: number): Dict<number> {
  if (hasKey(watched, key)) return watched;
  return capByOldest({ ...watched, [key]: now }, MAX_WATCHED, (at) => at);
}

function episodeFields(meta: ResumeMeta | undefined, previous: ResumeEntry | undefined) {
  const fields: Pick<ResumeEntry, "series" | "season" | "episode"> = {};
  const series = meta?.series ?? previous?.series;
  if (series !== undefined) fields.series = series;
  if (meta?.season !== undefined && meta.episode !== undefined) {
    fields.season = meta.season;
    fields.episode = meta.episode;
  } else if (previous?.season !== undefined && previous.episode !== undefined) {
    fields.season = previous.season;
    fields.episode = previous.episode;
  }
  return fields;
}

/** Of the replay entries under the prefix, only the 50 most recently written remain. */
function keepNewestReplays(positions: Dict<ResumeEntry>, prefix: string): Dict<ResumeEntry> {
  const replays = Object.keys(positions).filter((key) => key.startsWith(prefix));
  if (replays.length <= MAX_REPLAY_ENTRIES_PER_PROFILE) return positions;
  replays.sort((a, b) => positions[b].at - positions[a].at);
  const next = { ...positions };
  for (const key of replays.slice(MAX_REPLAY_ENTRIES_PER_PROFILE)) delete next[key];
  return next;
}

/** Deletes the lowest-ranked keys while the map holds more than `max`. */
function capByOldest<T>(map: Dict<T>, max: number, rank: (value: T) => number): Dict<T> {
  let next = map;
  while (Object.keys(next).length > max) {
    const oldest = lowestKey(next, rank);
    if (oldest === undefined) break;
    next = withoutKey(next, oldest);
  }
  return next;
}
