// Real media made with ffmpeg at first use and kept in a cache folder: a one-minute film
// (MP4 and MPEG-TS) and two-second HLS segments cut from it for live channels.

import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdir, readFile, rename, rm } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);

export interface Segment {
  file: string;
  /** Seconds, as ffmpeg measured it. */
  duration: number;
}

export interface Media {
  mp4: string;
  ts: string;
  segments: Segment[];
  /** Longest segment, rounded up: the playlists' target duration. */
  targetDuration: number;
}

/** Bump when the generated media change, so old caches are not reused. */
const MEDIA_VERSION = "v1";
const CLIP_SECONDS = 60;
const LIVE_SECONDS = 20;

async function ffmpeg(args: string[]): Promise<void> {
  await run("ffmpeg", ["-hide_banner", "-loglevel", "error", "-y", ...args], {
    maxBuffer: 1 << 20,
  });
}

async function generate(folder: string): Promise<void> {
  await mkdir(join(folder, "live"), { recursive: true });
  const mp4 = join(folder, "clip.mp4");
  // Test pattern with a moving clock and a tone; a key frame every 2 s so copies cut cleanly.
  await ffmpeg([
    "-f",
    "lavfi",
    "-i",
    `testsrc2=size=640x360:rate=25:duration=${CLIP_SECONDS}`,
    "-f",
    "lavfi",
    "-i",
    `sine=frequency=440:sample_rate=48000:duration=${CLIP_SECONDS}`,
    "-c:v",
    "libx264",
    "-preset",
    "veryfast",
    "-profile:v",
    "main",
    "-pix_fmt",
    "yuv420p",
    "-g",
    "50",
    "-keyint_min",
    "50",
    "-sc_threshold",
    "0",
    "-c:a",
    "aac",
    "-b:a",
    "96k",
    "-shortest",
    "-movflags",
    "+faststart",
    mp4,
  ]);
  await ffmpeg(["-i", mp4, "-c", "copy", "-f", "mpegts", join(folder, "clip.ts")]);
  await ffmpeg([
    "-i",
    mp4,
    "-t",
    String(LIVE_SECONDS),
    "-c",
    "copy",
    "-f",
    "hls",
    "-hls_time",
    "2",
    "-hls_list_size",
    "0",
    "-hls_segment_filename",
    join(folder, "live", "seg%02d.ts"),
    join(folder, "live", "index.m3u8"),
  ]);
}

async function readSegments(folder: string): Promise<Segment[]> {
  const playlist = await readFile(join(folder, "live", "index.m3u8"), "utf8");
  const segments: Segment[] = [];
  let duration = 0;
  for (const line of playlist.split("\n")) {
    const info = /^#EXTINF:([0-9.]+)/.exec(line);
    if (info) duration = Number(info[1]);
    else if (line.endsWith(".ts"))
      segments.push({ file: join(folder, "live", line.trim()), duration });
  }
  // The audio runs a few milliseconds past the video; its crumb of a segment is left out.
  return segments.filter((segment) => segment.duration >= 0.5);
}

const pending = new Map<string, Promise<Media>>();

/**
 * The media under `cacheRoot`, made on first use. Several processes may race: each builds in
 * its own folder and the first rename wins.
 */
export function ensureMedia(cacheRoot: string): Promise<Media> {
  let media = pending.get(cacheRoot);
  if (!media) {
    media = (async () => {
      const folder = join(cacheRoot, MEDIA_VERSION);
      if (!existsSync(join(folder, "live", "index.m3u8"))) {
        const scratch = `${folder}.tmp-${process.pid}-${Date.now()}`;
        try {
          await generate(scratch);
          await rename(scratch, folder).catch(() => {});
        } finally {
          await rm(scratch, { recursive: true, force: true });
        }
      }
      const segments = await readSegments(folder);
      if (segments.length === 0) throw new Error(`no live segments in ${folder}`);
      return {
        mp4: join(folder, "clip.mp4"),
        ts: join(folder, "clip.ts"),
        segments,
        targetDuration: Math.ceil(Math.max(...segments.map((s) => s.duration))),
      };
    })();
    media.catch(() => pending.delete(cacheRoot));
    pending.set(cacheRoot, media);
  }
  return media;
}
