import type { EpgEvent } from "../types";
import { isObject, isPresent } from "./values";

const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;
// Control characters other than tab, line feed and carriage return betray a false decoding.
const CONTROL_EXCEPT_WHITESPACE = /(?![\t\n\r])\p{Cc}/u;
const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

/**
 * Guide titles and descriptions usually arrive base64-encoded. Text that does not decode
 * to clean UTF-8 is kept as received, so portals that send plain titles still work.
 */
export function decodeGuideText(value: unknown): string {
  if (typeof value !== "string") return "";
  if (!BASE64.test(value)) return value;
  let decoded: string;
  try {
    const binary = atob(value);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    decoded = strictUtf8.decode(bytes);
  } catch {
    return value;
  }
  return CONTROL_EXCEPT_WHITESPACE.test(decoded) ? value : decoded;
}

function seconds(value: unknown): number {
  if (typeof value === "number") return value;
  if (typeof value === "string" && value.trim() !== "") return Number(value);
  return NaN;
}

/** The programmes of a `get_short_epg` or `get_simple_data_table` answer, by start time. */
export function readGuideEvents(response: unknown): EpgEvent[] {
  const listings = isObject(response) ? response.epg_listings : undefined;
  if (!Array.isArray(listings)) return [];
  const events: EpgEvent[] = [];
  listings.forEach((item, position) => {
    if (!isObject(item)) return;
    const start = seconds(item.start_timestamp);
    const stop = seconds(isPresent(item.stop_timestamp) ? item.stop_timestamp : item.end_timestamp);
    if (!Number.isFinite(start) || !Number.isFinite(stop) || !(stop > start)) return;
    const event: EpgEvent = {
      id: isPresent(item.id) ? String(item.id) : String(position),
      title: decodeGuideText(item.title),
      description: decodeGuideText(item.description),
      start_timestamp: start,
      stop_timestamp: stop,
    };
    if (isPresent(item.has_archive)) event.has_archive = String(item.has_archive) === "1";
    events.push(event);
  });
  return events.sort((a, b) => a.start_timestamp - b.start_timestamp);
}
