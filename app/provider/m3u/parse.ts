import type { Category, LiveStream } from "../types";

/** The channel name when a playlist entry names nothing. */
export const UNNAMED_CHANNEL = "Chaîne";
/** Playlist categories are told apart from a portal's by this prefix. */
export const PLAYLIST_CATEGORY_PREFIX = "m3u:";

export interface ParsedPlaylist {
  channels: LiveStream[];
  /** Distinct `group-title` values in order of first appearance. */
  groups: string[];
}

const EXTINF = "#EXTINF:";
const QUOTE = 34; // "
const COMMA = 44; // ,

/** Characters that may belong to an attribute name, so `xtvg-id=` is not `tvg-id=`. */
function isNameCharacter(code: number): boolean {
  return (
    (code >= 97 && code <= 122) || // a-z
    (code >= 65 && code <= 90) || // A-Z
    (code >= 48 && code <= 57) || // 0-9
    code === 45 || // -
    code === 95 // _
  );
}

/** The value of the first `name="value"` of the line, or undefined. */
function attribute(line: string, name: string): string | undefined {
  const key = name + '="';
  let at = line.indexOf(key);
  while (at !== -1) {
    if (at === 0 || !isNameCharacter(line.charCodeAt(at - 1))) {
      const start = at + key.length;
      const end = line.indexOf('"', start);
      return end === -1 ? undefined : line.slice(start, end);
    }
    at = line.indexOf(key, at + key.length);
  }
  return undefined;
}

/** The text after the first comma that lies outside quoted attribute values. */
function titleOf(line: string): string {
  let quotes = 0;
  for (let i = EXTINF.length; i < line.length; i++) {
    if (line.charCodeAt(i) === QUOTE) quotes++;
  }
  // A comma is outside the quotes when an even number of quotes follows it.
  let before = 0;
  for (let i = EXTINF.length; i < line.length; i++) {
    const code = line.charCodeAt(i);
    if (code === QUOTE) before++;
    else if (code === COMMA && ((quotes - before) & 1) === 0) return line.slice(i + 1).trim();
  }
  return "";
}

interface PendingEntry {
  name: string;
  logo: string | undefined;
  tvgId: string | undefined;
  group: string | undefined;
}

function readExtinf(line: string): PendingEntry {
  const tvgName = attribute(line, "tvg-name");
  return {
    name: tvgName || titleOf(line) || UNNAMED_CHANNEL,
    logo: attribute(line, "tvg-logo"),
    tvgId: attribute(line, "tvg-id"),
    group: attribute(line, "group-title"),
  };
}

/**
 * Reads an M3U or M3U8 playlist: every `#EXTINF:` line followed by an address becomes a
 * channel numbered from 1. Other directives, blank lines and stray addresses are ignored;
 * a second `#EXTINF:` before an address replaces the first.
 */
export function parsePlaylist(text: string): ParsedPlaylist {
  const channels: LiveStream[] = [];
  const groups: string[] = [];
  const seenGroups = new Set<string>();
  let pending: PendingEntry | undefined;
  let position = 0;
  while (position <= text.length) {
    let end = text.indexOf("\n", position);
    if (end === -1) end = text.length;
    const line = text.slice(position, end).trim();
    position = end + 1;
    if (line === "") continue;
    if (line.startsWith("#")) {
      if (line.startsWith(EXTINF)) pending = readExtinf(line);
      continue;
    }
    if (!pending) continue;
    const number = channels.length + 1;
    const channel: LiveStream = {
      num: number,
      stream_id: number,
      name: pending.name,
      stream_type: "live",
      direct_source: line,
    };
    if (pending.logo !== undefined) channel.stream_icon = pending.logo;
    if (pending.tvgId !== undefined) channel.epg_channel_id = pending.tvgId;
    if (pending.group !== undefined) {
      channel.category_id = PLAYLIST_CATEGORY_PREFIX + pending.group;
      if (!seenGroups.has(pending.group)) {
        seenGroups.add(pending.group);
        groups.push(pending.group);
      }
    }
    channels.push(channel);
    pending = undefined;
  }
  return { channels, groups };
}

/** One category per group, in the order the groups first appeared. */
export function playlistCategories(groups: readonly string[]): Category[] {
  return groups.map((group) => ({
    category_id: PLAYLIST_CATEGORY_PREFIX + group,
    category_name: group,
    parent_id: 0,
  }));
}
