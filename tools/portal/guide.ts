// Programme guide: half-hour and hour slots on a fixed grid, titles in base64 as portals send.

import type { Catalog } from "./catalog";
import { PROGRAMME_TITLES } from "./names";

const HOUR = 3600;
const b64 = (text: string) => Buffer.from(text, "utf8").toString("base64");

function dateText(seconds: number): string {
  return new Date(seconds * 1000).toISOString().slice(0, 19).replace("T", " ");
}

interface Programme {
  start: number;
  stop: number;
  title: string;
  description: string;
}

/** The programme running at `time` on a channel: each hour holds one programme or two halves. */
function programmeAt(catalog: Catalog, streamId: number, time: number): Programme {
  const hour = Math.floor(time / HOUR) * HOUR;
  const halves = catalog.pick.chance(0.5, 90, streamId, hour / HOUR);
  const start = halves && time >= hour + HOUR / 2 ? hour + HOUR / 2 : hour;
  const stop = halves ? start + HOUR / 2 : hour + HOUR;
  const title = catalog.pick.pick(PROGRAMME_TITLES, 91, streamId, start / 60);
  return {
    start,
    stop,
    title,
    description: `${title} — épisode du ${dateText(start).slice(0, 10)}.`,
  };
}

/** Programmes overlapping [from, to), in order. */
function programmes(catalog: Catalog, streamId: number, from: number, to: number): Programme[] {
  const list: Programme[] = [];
  let time = from;
  while (time < to) {
    const programme = programmeAt(catalog, streamId, time);
    list.push(programme);
    time = programme.stop;
  }
  return list;
}

function listing(
  streamId: number,
  epgId: string,
  programme: Programme,
  now: number,
  archive: boolean,
) {
  return {
    id: String(programme.start / 60 + streamId * 7),
    epg_id: epgId,
    title: b64(programme.title),
    lang: "fr",
    start: dateText(programme.start),
    end: dateText(programme.stop),
    description: b64(programme.description),
    channel_id: epgId,
    start_timestamp: String(programme.start),
    stop_timestamp: String(programme.stop),
    now_playing: programme.start <= now && now < programme.stop ? 1 : 0,
    has_archive: archive && programme.stop <= now ? 1 : 0,
  };
}

/** `get_short_epg`: the current programme and the next ones. */
export function shortGuide(catalog: Catalog, streamId: number, limit: number, now: number) {
  const epgId = String(catalog.channel(streamId - 1).epg_channel_id);
  const list: Programme[] = [];
  let time = now;
  while (list.length < limit) {
    const programme = programmeAt(catalog, streamId, time);
    list.push(programme);
    time = programme.stop;
  }
  return { epg_listings: list.map((p) => listing(streamId, epgId, p, now, false)) };
}

/** `get_simple_data_table`: the archive depth behind and a day ahead, with archive marks. */
export function fullGuide(catalog: Catalog, streamId: number, now: number) {
  const epgId = String(catalog.channel(streamId - 1).epg_channel_id);
  const days = catalog.channelArchiveDays(streamId);
  const from = now - Math.max(days, 1) * 86_400;
  const list = programmes(catalog, streamId, from, now + 86_400);
  return { epg_listings: list.map((p) => listing(streamId, epgId, p, now, days > 0)) };
}
