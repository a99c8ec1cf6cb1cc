import type { AccountInfo } from "../types";
import { streamUrl, type Credentials } from "./urls";

/** What `streamUrlFor` needs of a catalog item. */
export interface PlayableItem {
  stream_id: number;
  stream_type?: string;
  container_extension?: string;
  direct_source?: string;
}

/** The playable address of a catalog item, or none without a subscription. */
export function streamUrlFor(
  item: PlayableItem,
  account: Credentials | null | undefined,
): string | undefined {
  if (typeof item.direct_source === "string" && item.direct_source !== "") {
    return item.direct_source;
  }
  if (!account) return undefined;
  if (item.stream_type === "movie") {
    return streamUrl(account, "movie", item.stream_id, item.container_extension || "mp4");
  }
  return streamUrl(account, "live", item.stream_id, "ts");
}

export interface OutputFormats {
  /** Container for the in-view player; null hands live channels to the external player. */
  inView: "m3u8" | "ts" | null;
  external: "m3u8" | "ts";
}

/** Which live and catch-up container each player asks for, by the account's allowed list. */
export function outputFormats(account?: AccountInfo | null): OutputFormats {
  const allowed = new Set(
    (account?.allowed_output_formats ?? [])
      .map((format) => String(format).trim().toLowerCase())
      .filter((format) => format !== ""),
  );
  if (allowed.size === 0) return { inView: "m3u8", external: "ts" };
  const inView = allowed.has("m3u8") ? "m3u8" : allowed.has("ts") ? "ts" : null;
  const external = allowed.has("ts") || !allowed.has("m3u8") ? "ts" : "m3u8";
  return { inView, external };
}

/**
 * Where a catch-up request starts: the wanted position rounded down to a whole minute, since
 * portals take minutes. `offset` is then where the wanted position lies from the programme
 * start in the stream (up to 59 s before it).
 */
export function catchUpStart(
  start: number,
  stop: number,
  offset = 0,
): { begin: number; offset: number } {
  const wanted = offset > 0 && start + offset < stop ? start + offset : start;
  const begin = Math.floor(wanted / 60) * 60;
  return { begin, offset: begin - start };
}
