// Catch-up start times are written in the provider's own time zone.

const formatters = new Map<string, Intl.DateTimeFormat>();
const MAX_FORMATTERS = 16;

function formatterFor(timeZone: string): Intl.DateTimeFormat | undefined {
  let formatter = formatters.get(timeZone);
  if (formatter) return formatter;
  try {
    formatter = new Intl.DateTimeFormat("en-GB", {
      timeZone,
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    });
  } catch {
    return undefined;
  }
  if (formatters.size >= MAX_FORMATTERS) formatters.delete(formatters.keys().next().value!);
  formatters.set(timeZone, formatter);
  return formatter;
}

/** Whether the platform's date formatter accepts this time-zone name. */
export function isKnownTimeZone(value: unknown): value is string {
  return typeof value === "string" && value !== "" && formatterFor(value) !== undefined;
}

const pad = (value: number, width: number) => String(value).padStart(width, "0");

/**
 * Unix seconds as "yyyy-mm-dd:hh-mm" in the given zone (UTC when absent or unknown),
 * the form portals expect in catch-up paths.
 */
export function formatCatchUpTime(seconds: number, timeZone?: string): string {
  const formatter = (timeZone && formatterFor(timeZone)) || formatterFor("UTC")!;
  const fields: Record<string, number> = {};
  for (const part of formatter.formatToParts(seconds * 1000)) {
    if (part.type !== "literal") fields[part.type] = Number(part.value);
  }
  const { year, month, day, hour, minute } = fields;
  return `${pad(year, 4)}-${pad(month, 2)}-${pad(day, 2)}:${pad(hour, 2)}-${pad(minute, 2)}`;
}
