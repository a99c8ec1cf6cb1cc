import { describe, expect, test } from "vitest";
import {
  formatDate,
  formatLongDate,
  formatNumber,
  formatRelative,
  formatTime,
  formatTimeSince,
} from "./format";

// Built from local parts so that the expectations hold in any time zone.
const EVENING = new Date(2026, 0, 5, 20, 5, 9);
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

describe.each([
  {
    locale: "fr",
    numbers: ["12\u202f345", "1\u202f234,5"],
    dates: ["5 janvier 2026", "lundi 5 janvier", "5 janv.", "lun. 5 janv."],
    times: ["20:05", "20:05:09"],
    relative: [
      "hier",
      "maintenant",
      "il y a 3 minutes",
      "il y a 5 heures",
      "avant-hier",
      "dans 2 heures",
    ],
  },
  {
    locale: "de",
    numbers: ["12.345", "1.234,5"],
    dates: ["5. Januar 2026", "Montag, 5. Januar", "5. Jan.", "Mo., 5. Jan."],
    times: ["20:05", "20:05:09"],
    relative: ["gestern", "jetzt", "vor 3 Minuten", "vor 5 Stunden", "vorgestern", "in 2 Stunden"],
  },
  {
    locale: "en",
    numbers: ["12,345", "1,234.5"],
    dates: ["5 January 2026", "Monday 5 January", "5 Jan", "Mon 5 Jan"],
    times: ["20:05", "20:05:09"],
    relative: ["yesterday", "now", "3 minutes ago", "5 hours ago", "2 days ago", "in 2 hours"],
  },
  {
    locale: "it",
    numbers: ["12.345", "1234,5"],
    dates: ["5 gennaio 2026", "lunedì 5 gennaio", "5 gen", "lun 5 gen"],
    times: ["20:05", "20:05:09"],
    relative: ["ieri", "ora", "3 minuti fa", "5 ore fa", "l’altro ieri", "tra 2 ore"],
  },
] as const)("$locale", ({ locale, numbers, dates, times, relative }) => {
  test("numbers use the language's grouping and decimal separator", () => {
    expect([
      formatNumber(locale, 12345),
      formatNumber(locale, 1234.54, { maximumFractionDigits: 1 }),
    ]).toEqual(numbers);
  });

  test("dates and times", () => {
    expect([
      formatLongDate(locale, EVENING),
      formatDate(locale, EVENING, "weekdayLong"),
      formatDate(locale, EVENING, "dayMonthShort"),
      formatDate(locale, EVENING, "weekdayShort"),
    ]).toEqual(dates);
    expect([formatTime(locale, EVENING), formatTime(locale, EVENING, "seconds")]).toEqual(times);
  });

  test("relative times use the language's words where it has them", () => {
    const now = EVENING.getTime();
    expect([
      formatRelative(locale, -1, "day"),
      formatTimeSince(locale, now - 40_000, now),
      formatTimeSince(locale, now - 3 * MINUTE - 59_000, now),
      formatTimeSince(locale, now - 5 * HOUR, now),
      formatTimeSince(locale, now - 50 * HOUR, now),
      formatTimeSince(locale, now + 2 * HOUR, now),
    ]).toEqual(relative);
  });
});

test("minutes turn into hours at 60 minutes and hours into days at 48 hours", () => {
  const now = EVENING.getTime();
  expect(formatTimeSince("en", now - 59 * MINUTE, now)).toBe("59 minutes ago");
  expect(formatTimeSince("en", now - 60 * MINUTE, now)).toBe("1 hour ago");
  expect(formatTimeSince("en", now - 47 * HOUR, now)).toBe("47 hours ago");
  expect(formatTimeSince("en", now - 48 * HOUR, now)).toBe("2 days ago");
});
