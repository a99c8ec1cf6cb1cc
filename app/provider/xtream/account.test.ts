import { describe, expect, it } from "vitest";
import { readAccountInfo } from "./account";
import { ACCOUNT_REFUSED } from "./errors";
import { catchUpStart, outputFormats, streamUrlFor } from "./helpers";

describe("account check", () => {
  it.each([
    [{ auth: 1, status: "Active" }],
    [{ auth: "1", status: "active" }],
    [{ auth: "1", status: "ACTIVE" }],
  ])("accepts %j", (user) => {
    expect(readAccountInfo({ user_info: user }).status).toBe(user.status);
  });

  it.each([
    [{}],
    [{ user_info: null }],
    [{ user_info: { auth: 0, status: "Active" } }],
    [{ user_info: { auth: "1", status: "Expired" } }],
    [{ user_info: { auth: 1, status: "Banned" } }],
    [{ user_info: { auth: 1 } }],
    [{ user_info: { auth: true, status: "Active" } }],
    [[]],
  ])("refuses %j", (response) => {
    expect(() => readAccountInfo(response)).toThrow(ACCOUNT_REFUSED);
  });

  it("copies the account fields and keeps only a time zone the formatter knows", () => {
    const user = {
      auth: 1,
      status: "Active",
      exp_date: "1767225600",
      is_trial: "0",
      active_cons: 1,
      max_connections: "2",
      allowed_output_formats: ["m3u8", "ts", 5],
      message: "ignored",
    };
    expect(
      readAccountInfo({ user_info: user, server_info: { timezone: "Europe/Zurich" } }),
    ).toEqual({
      status: "Active",
      exp_date: "1767225600",
      is_trial: "0",
      active_cons: 1,
      max_connections: "2",
      allowed_output_formats: ["m3u8", "ts"],
      timezone: "Europe/Zurich",
    });
    const unknownZone = readAccountInfo({
      user_info: { auth: 1, status: "Active", exp_date: null },
      server_info: { timezone: "Europe/Nowhere" },
    });
    expect(unknownZone).toEqual({ status: "Active", exp_date: null });
  });
});

describe("stream address of an item", () => {
  const account = { baseUrl: "http://tv.example", username: "u", password: "p" };
  it.each([
    [{ stream_id: 1, direct_source: "http://cdn/x.m3u8" }, null, "http://cdn/x.m3u8"],
    [{ stream_id: 1 }, null, undefined],
    [
      { stream_id: 2, stream_type: "movie", container_extension: "mkv" },
      account,
      "http://tv.example/movie/u/p/2.mkv",
    ],
    [
      { stream_id: 2, stream_type: "movie", container_extension: "" },
      account,
      "http://tv.example/movie/u/p/2.mp4",
    ],
    [{ stream_id: 3, stream_type: "live" }, account, "http://tv.example/live/u/p/3.ts"],
    [
      { stream_id: 3, stream_type: "created_live", container_extension: "mkv" },
      account,
      "http://tv.example/live/u/p/3.ts",
    ],
  ])("%j", (item, profile, expected) => {
    expect(streamUrlFor(item, profile)).toBe(expected);
  });
});

describe("output formats", () => {
  it.each([
    [undefined, "m3u8", "ts"],
    [[], "m3u8", "ts"],
    [[" M3U8 ", "TS"], "m3u8", "ts"],
    [["m3u8"], "m3u8", "m3u8"],
    [["ts"], "ts", "ts"],
    [["rtmp"], null, "ts"],
    [["m3u8", "rtmp"], "m3u8", "m3u8"],
  ])("%j: in view %s, outside %s", (formats, inView, external) => {
    const account = formats && { status: "Active", allowed_output_formats: formats };
    expect(outputFormats(account)).toEqual({ inView, external });
  });
});

describe("catch-up start", () => {
  const start = Date.parse("2024-03-09T20:59:30Z") / 1000;
  const stop = start + 3600;
  it.each([
    [0, -30, -30],
    [-100, -30, -30],
    [120, 90, 90],
    [150, 150, 150],
    [3600, -30, -30],
    [3599, 3570, 3570],
  ])(
    "offset %s starts %s s from the programme start with offset %s",
    (offset, fromStart, newOffset) => {
      expect(catchUpStart(start, stop, offset)).toEqual({
        begin: start + fromStart,
        offset: newOffset,
      });
    },
  );
});
