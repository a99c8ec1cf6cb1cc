import type { Locale } from "./locales";

/**
 * The conventions each interface language formats with. English follows British usage (day
 * before month, 24-hour clock), like the rest of the English texts.
 */
const FORMAT_TAGS: Readonly<Record<Locale, string>> = {
  fr: "fr",
  de: "de",
  en: "en-GB",
  it: "it",
};

export function formatTag(locale: Locale): string {
  return FORMAT_TAGS[locale];
}

/** Named date forms used across the screens. */
const DATE_FORMS = {
  /** Day as a number, month name and year: "5 janvier 2026". */
  long: { day: "numeric", month: "long", year: "numeric" },
  /** Weekday, day and month: "lundi 5 janvier" (guide day titles). */
  weekdayLong: { weekday: "long", day: "numeric", month: "long" },
  /** Day and short month: "5 janv." (last catalog update). */
  dayMonthShort: { day: "numeric", month: "short" },
  /** Short weekday, day and short month: "lun. 5 janv." (replay history). */
  weekdayShort: { weekday: "short", day: "numeric", month: "short" },
} as const satisfies Record<string, Intl.DateTimeFormatOptions>;

export type DateForm = keyof typeof DATE_FORMS;

const TIME_FORMS = {
  /** Hours and minutes, two digits each: "20:05". */
  minutes: { hour: "2-digit", minute: "2-digit" },
  /** Hours, minutes and seconds (key tester). */
  seconds: { hour: "2-digit", minute: "2-digit", second: "2-digit" },
} as const satisfies Record<string, Intl.DateTimeFormatOptions>;

export type TimeForm = keyof typeof TIME_FORMS;

// Building an Intl formatter costs far more than using one; lists format hundreds of values.
const formatters = new Map<
  string,
  Intl.NumberFormat | Intl.DateTimeFormat | Intl.RelativeTimeFormat
>();

function cached<T extends Intl.NumberFormat | Intl.DateTimeFormat | Intl.RelativeTimeFormat>(
  key: string,
  make: () => T,
): T {
  let formatter = formatters.get(key) as T | undefined;
  if (!formatter) {
    formatter = make();
    formatters.set(key, formatter);
  }
  return formatter;
}

export interface NumberOptions {
  /** At most this many decimals (default 0 for whole numbers, up to 3 otherwise). */
  maximumFractionDigits?: number;
  minimumFractionDigits?: number;
}

/** A count, size or duration with the language's grouping and decimal separator. */
export function formatNumber(locale: Locale, value: number, options: NumberOptions = {}): string {
  const { maximumFractionDigits, minimumFractionDigits } = options;
  const key = `n|${locale}|${maximumFractionDigits ?? ""}|${minimumFractionDigits ?? ""}`;
  return cached(
    key,
    () =>
      new Intl.NumberFormat(formatTag(locale), { maximumFractionDigits, minimumFractionDigits }),
  ).format(value);
}

export function formatDate(locale: Locale, date: Date | number, form: DateForm = "long"): string {
  return cached(
    `d|${locale}|${form}`,
    () => new Intl.DateTimeFormat(formatTag(locale), DATE_FORMS[form]),
  ).format(date);
}

/** The long date shown for "{date}": day as a number, the month's name and the year. */
export function formatLongDate(locale: Locale, date: Date | number): string {
  return formatDate(locale, date, "long");
}

/** The time of day in the language's hour and minute form. */
export function formatTime(
  locale: Locale,
  date: Date | number,
  form: TimeForm = "minutes",
): string {
  return cached(
    `t|${locale}|${form}`,
    () => new Intl.DateTimeFormat(formatTag(locale), TIME_FORMS[form]),
  ).format(date);
}

export type RelativeUnit = "second" | "minute" | "hour" | "day";

/**
 * A relative time with the language's own words where it has them: −1 day is "hier",
 * "gestern", "yesterday", "ieri"; 0 minutes is "maintenant".
 */
export function formatRelative(locale: Locale, value: number, unit: RelativeUnit): string {
  return cached(
    `r|${locale}`,
    () => new Intl.RelativeTimeFormat(formatTag(locale), { numeric: "auto" }),
  ).format(value, unit);
}

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/**
 * How long ago (or ahead) `then` is from `now`, both in milliseconds: "now" under a minute,
 * whole minutes under an hour, whole hours under 48 hours, otherwise whole days.
 */
export function formatTimeSince(locale: Locale, then: number, now: number): string {
  const elapsed = now - then;
  const distance = Math.abs(elapsed);
  const sign = elapsed > 0 ? -1 : 1;
  if (distance < MINUTE) return formatRelative(locale, 0, "second");
  if (distance < HOUR)
    return formatRelative(locale, sign * Math.floor(distance / MINUTE), "minute");
  if (distance < 48 * HOUR)
    return formatRelative(locale, sign * Math.floor(distance / HOUR), "hour");
  return formatRelative(locale, sign * Math.floor(distance / DAY), "day");
}
