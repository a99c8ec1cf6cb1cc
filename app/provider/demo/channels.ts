// The demonstration channels and their categories: fixed data, the same on every device.
import type { Category, LiveStream } from "../types";

export const DEMO_LIVE_CATEGORIES: readonly Category[] = [
  { category_id: "1", category_name: "Suisse", parent_id: 0 },
  { category_id: "2", category_name: "France", parent_id: 0 },
  { category_id: "3", category_name: "Sport", parent_id: 0 },
  { category_id: "4", category_name: "Cinéma", parent_id: 0 },
  { category_id: "5", category_name: "Information", parent_id: 0 },
  { category_id: "6", category_name: "Musique", parent_id: 0 },
];

/** num, stream id, name, category id, guide channel id. */
const CHANNEL_ROWS: ReadonlyArray<readonly [number, number, string, string, string]> = [
  [1, 101, "Alpage TV", "1", "alpage"],
  [2, 102, "Léman 2", "1", "leman2"],
  [3, 103, "Horizon Un", "2", "horizon1"],
  [4, 104, "Rivage TV", "2", "rivage"],
  [5, 105, "Canal Lumière", "2", "lumiere"],
  [6, 201, "Stade 1", "3", "stade1"],
  [7, 202, "Stade Plus", "3", "stadeplus"],
  [8, 301, "Ciné Nuit", "4", "cinenuit"],
  [9, 302, "Ciné Classic", "4", "cineclassic"],
  [10, 401, "Info Continu", "5", "infocontinu"],
  [11, 402, "World Desk", "5", "worlddesk"],
  [12, 501, "Tempo Hits", "6", "tempohits"],
  [13, 502, "Onde Pop", "6", "ondepop"],
];

export function demoChannels(): LiveStream[] {
  return CHANNEL_ROWS.map(([num, stream_id, name, category_id, epg_channel_id]) => ({
    num,
    stream_id,
    name,
    stream_type: "live",
    category_id,
    epg_channel_id,
  }));
}
