// Stream paths: /live/u/p/id.ts|m3u8, /movie/u/p/id.ext, /series/u/p/id.ext and
// /timeshift/u/p/minutes/yyyy-mm-dd:hh-mm/id.ts|m3u8, plus the segments the playlists name.

import { spawn } from "node:child_process";
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import type { IncomingMessage, ServerResponse } from "node:http";
import { findAccount, type Account } from "./accounts";
import { EPISODE_ID_BASE, type Catalog } from "./catalog";
import type { Faults } from "./faults";
import type { Media } from "./media";
import { applyLeadingFaults, sendStatus } from "./respond";

export interface StreamContext {
  catalog: Catalog;
  accounts: Account[];
  media: () => Promise<Media>;
  /** Running live MPEG-TS relays, stopped when the portal closes. */
  relays: Set<{ kill(): void }>;
}

const LIVE_WINDOW = 6;

type Route =
  | { kind: "live"; id: number; extension: string }
  | { kind: "segment"; id: number; sequence: number; timeshift: boolean }
  | { kind: "file"; id: number; extension: string; series: boolean }
  | { kind: "timeshift"; id: number; extension: string };

function decode(part: string): string | null {
  try {
    return decodeURIComponent(part);
  } catch {
    return null;
  }
}

/** Parses a stream path; the credentials are checked separately. */
function route(parts: string[]): Route | undefined {
  const [kind, , , ...rest] = parts;
  const idAndExtension = (text: string) => /^([0-9]+)\.([A-Za-z0-9]+)$/.exec(text);
  if (kind === "live" && rest.length === 1) {
    const match = idAndExtension(rest[0]);
    return match ? { kind: "live", id: Number(match[1]), extension: match[2] } : undefined;
  }
  if (kind === "live" && rest.length === 2 && /^[0-9]+$/.test(rest[0])) {
    const match = /^([0-9]+)\.ts$/.exec(rest[1]);
    return match
      ? { kind: "segment", id: Number(rest[0]), sequence: Number(match[1]), timeshift: false }
      : undefined;
  }
  if ((kind === "movie" || kind === "series") && rest.length === 1) {
    const match = idAndExtension(rest[0]);
    return match
      ? { kind: "file", id: Number(match[1]), extension: match[2], series: kind === "series" }
      : undefined;
  }
  if (kind === "timeshift" && (rest.length === 3 || rest.length === 4)) {
    const [minutes, start] = rest;
    const startText = decode(start) ?? "";
    if (!/^[1-9][0-9]*$/.test(minutes) || !/^\d{4}-\d{2}-\d{2}:\d{2}-\d{2}$/.test(startText))
      return undefined;
    if (rest.length === 4) {
      const match = /^([0-9]+)\.ts$/.exec(rest[3]);
      if (!/^[0-9]+$/.test(rest[2]) || !match) return undefined;
      return { kind: "segment", id: Number(rest[2]), sequence: Number(match[1]), timeshift: true };
    }
    const match = idAndExtension(rest[2]);
    return match ? { kind: "timeshift", id: Number(match[1]), extension: match[2] } : undefined;
  }
  return undefined;
}

function exists(catalog: Catalog, target: Route): boolean {
  if (target.kind === "file") {
    if (!target.series) return catalog.filmIndex(target.id) !== undefined;
    const index = Math.floor((target.id - EPISODE_ID_BASE) / 100);
    return target.id >= EPISODE_ID_BASE && catalog.seriesIndex(index + 1) !== undefined;
  }
  if (target.id < 1 || target.id > catalog.sizes.channels) return false;
  return target.kind !== "timeshift" || catalog.channelArchiveDays(target.id) > 0;
}

/** A live sliding window: the sequence follows the clock; the loop point is a discontinuity. */
function livePlaylist(media: Media, now: number): string {
  const count = media.segments.length;
  const loopSeconds = media.segments.reduce((sum, s) => sum + s.duration, 0);
  const segmentSeconds = loopSeconds / count;
  const last = Math.floor(now / segmentSeconds);
  const first = Math.max(0, last - LIVE_WINDOW + 1);
  const lines = [
    "#EXTM3U",
    "#EXT-X-VERSION:3",
    `#EXT-X-TARGETDURATION:${media.targetDuration}`,
    `#EXT-X-MEDIA-SEQUENCE:${first}`,
    `#EXT-X-DISCONTINUITY-SEQUENCE:${Math.floor(first / count)}`,
  ];
  for (let sequence = first; sequence <= last; sequence++) {
    if (sequence !== first && sequence % count === 0) lines.push("#EXT-X-DISCONTINUITY");
    lines.push(
      `#EXTINF:${media.segments[sequence % count].duration.toFixed(3)},`,
      `__ID__/${sequence}.ts`,
    );
  }
  return lines.join("\n") + "\n";
}

function recordedPlaylist(media: Media): string {
  const lines = ["#EXTM3U", "#EXT-X-VERSION:3", `#EXT-X-TARGETDURATION:${media.targetDuration}`];
  lines.push("#EXT-X-MEDIA-SEQUENCE:0", "#EXT-X-PLAYLIST-TYPE:VOD");
  media.segments.forEach((segment, sequence) => {
    lines.push(`#EXTINF:${segment.duration.toFixed(3)},`, `__ID__/${sequence}.ts`);
  });
  lines.push("#EXT-X-ENDLIST");
  return lines.join("\n") + "\n";
}

function sendText(response: ServerResponse, type: string, text: string): void {
  response.writeHead(200, {
    "content-type": type,
    "content-length": Buffer.byteLength(text),
    "cache-control": "no-cache",
  });
  response.end(text);
}

/** A file with byte-range support, as players seek in films. */
async function sendFile(
  request: IncomingMessage,
  response: ServerResponse,
  file: string,
  type: string,
) {
  const { size } = await stat(file);
  const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range ?? "");
  let start = 0;
  let end = size - 1;
  if (range && (range[1] || range[2])) {
    if (range[1]) {
      start = Number(range[1]);
      if (range[2]) end = Math.min(Number(range[2]), size - 1);
    } else {
      start = Math.max(0, size - Number(range[2]));
    }
    if (start > end || start >= size) {
      response.writeHead(416, { "content-range": `bytes */${size}` }).end();
      return;
    }
  }
  const partial = !!range && (start !== 0 || end !== size - 1);
  response.writeHead(partial ? 206 : 200, {
    "content-type": type,
    "content-length": end - start + 1,
    "accept-ranges": "bytes",
    ...(partial ? { "content-range": `bytes ${start}-${end}/${size}` } : {}),
  });
  if (request.method === "HEAD") return void response.end();
  createReadStream(file, { start, end }).pipe(response);
}

/** An endless MPEG-TS stream paced at real time, looping the clip. */
function relayLive(context: StreamContext, response: ServerResponse, media: Media): void {
  const child = spawn(
    "ffmpeg",
    [
      "-hide_banner",
      "-loglevel",
      "error",
      "-re",
      "-stream_loop",
      "-1",
      "-i",
      media.ts,
      "-c",
      "copy",
      "-f",
      "mpegts",
      "pipe:1",
    ],
    { stdio: ["ignore", "pipe", "ignore"] },
  );
  context.relays.add(child);
  response.writeHead(200, { "content-type": "video/mp2t", "cache-control": "no-cache" });
  child.stdout.pipe(response);
  const stop = () => {
    context.relays.delete(child);
    child.kill("SIGKILL");
  };
  response.once("close", stop);
  child.once("exit", () => {
    context.relays.delete(child);
    response.end();
  });
}

export async function handleStream(
  context: StreamContext,
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
  parts: string[],
): Promise<void> {
  const account = findAccount(context.accounts, decode(parts[1] ?? ""), decode(parts[2] ?? ""));
  if (!account) return sendStatus(response, 401, "Unauthorized");
  if (account.status !== "Active") return sendStatus(response, 403, "Forbidden");
  const target = route(parts);
  if (!target || !exists(context.catalog, target)) return sendStatus(response, 404, "Not found");
  if (!(await applyLeadingFaults(request, response, faults))) return;
  const media = await context.media();

  switch (target.kind) {
    case "live":
      if (target.extension === "m3u8") {
        const playlist = livePlaylist(media, Date.now() / 1000).replaceAll(
          "__ID__",
          String(target.id),
        );
        return sendText(response, "application/vnd.apple.mpegurl", playlist);
      }
      if (target.extension !== "ts") return sendStatus(response, 404, "Not found");
      return relayLive(context, response, media);
    case "segment": {
      const segment = media.segments[target.sequence % media.segments.length];
      if (target.timeshift && target.sequence >= media.segments.length)
        return sendStatus(response, 404, "Not found");
      return sendFile(request, response, segment.file, "video/mp2t");
    }
    case "timeshift":
      if (target.extension === "m3u8") {
        return sendText(
          response,
          "application/vnd.apple.mpegurl",
          recordedPlaylist(media).replaceAll("__ID__", String(target.id)),
        );
      }
      return sendFile(request, response, media.ts, "video/mp2t");
    case "file":
      return sendFile(request, response, media.mp4, "video/mp4");
  }
}
