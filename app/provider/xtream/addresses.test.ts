import { describe, expect, it } from "vitest";
import { XtreamClient } from "./client";
import { INVALID_BASE_URL, INVALID_STREAM } from "./errors";
import { normaliseBaseUrl } from "./baseUrl";

describe("base address normalisation", () => {
  it.each([
    [
      "http://Portal.Example:8080/player_api.php?username=a&password=b",
      "http://portal.example:8080",
    ],
    ["https://tv.example/folder/get.php/", "https://tv.example/folder"],
    ["  HTTPS://tv.example:443/  ", "https://tv.example"],
    ["http://tv.example:80/a/b///#frag", "http://tv.example/a/b"],
    ["http://tv.example/player_api.php/player_api.php", "http://tv.example/player_api.php"],
    ["http://tv.example/iptv/player_api.phpx", "http://tv.example/iptv/player_api.phpx"],
    ["http://10.0.0.2:25461", "http://10.0.0.2:25461"],
  ])("%s → %s", (input, expected) => {
    expect(normaliseBaseUrl(input)).toBe(expected);
  });

  it.each(["ftp://tv.example", "http://user:pass@tv.example", "https://user@tv.example/x"])(
    "rejects %s",
    (input) => {
      expect(() => new XtreamClient(input, "u", "p")).toThrow(INVALID_BASE_URL);
    },
  );

  it("lets the URL parser's own error through for text that is no address", () => {
    expect(() => normaliseBaseUrl("not an address")).toThrow(TypeError);
  });
});

describe("address builders", () => {
  const client = new XtreamClient("http://tv.example:8080/", "a b/?#%", "p&w=1 +");

  it("form-encodes the credentials and parameters of API queries, in order", () => {
    expect(client.url()).toBe(
      "http://tv.example:8080/player_api.php?username=a+b%2F%3F%23%25&password=p%26w%3D1+%2B",
    );
    expect(client.url("get_short_epg", { stream_id: 12, limit: 4, q: "x y" })).toBe(
      "http://tv.example:8080/player_api.php?username=a+b%2F%3F%23%25&password=p%26w%3D1+%2B" +
        "&action=get_short_epg&stream_id=12&limit=4&q=x+y",
    );
  });

  it("percent-encodes the credentials of stream paths", () => {
    const plain = new XtreamClient("http://tv.example", "user", "pass");
    expect(plain.liveStreamUrl(12, "m3u8")).toBe("http://tv.example/live/user/pass/12.m3u8");
    expect(plain.liveStreamUrl(12)).toBe("http://tv.example/live/user/pass/12.ts");
    expect(plain.movieStreamUrl(7)).toBe("http://tv.example/movie/user/pass/7.mp4");
    expect(plain.seriesStreamUrl(9, "mkv")).toBe("http://tv.example/series/user/pass/9.mkv");
    expect(client.liveStreamUrl(1)).toBe(
      "http://tv.example:8080/live/a%20b%2F%3F%23%25/p%26w%3D1%20%2B/1.ts",
    );
  });

  it.each([
    [-1, "ts"],
    [1.5, "ts"],
    [Number.MAX_SAFE_INTEGER + 1, "ts"],
    [NaN, "ts"],
    [1, "ts?x=1"],
    [1, ""],
    [1, "m3u8/../x"],
    [1, "mkv "],
  ])("refuses stream %s with extension %j", (id, extension) => {
    expect(() => client.streamUrl("live", id, extension)).toThrow(INVALID_STREAM);
    expect(() => client.timeshiftUrl(id, 0, 60, undefined, extension)).toThrow(INVALID_STREAM);
  });
});

describe("catch-up addresses", () => {
  const client = new XtreamClient("http://tv.example", "u/1", "p 2");
  const at = (iso: string) => Date.parse(iso) / 1000;

  it.each([
    // start, stop, zone, expected minutes/start
    ["2024-03-09T20:05:00Z", "2024-03-09T21:05:00Z", undefined, "60/2024-03-09:20-05"],
    ["2024-03-09T20:05:00Z", "2024-03-09T20:05:30Z", undefined, "1/2024-03-09:20-05"],
    ["2024-03-09T20:05:00Z", "2024-03-09T20:06:01Z", "UTC", "2/2024-03-09:20-05"],
    ["2024-03-09T23:30:00Z", "2024-03-10T00:30:00Z", "Europe/Paris", "60/2024-03-10:00-30"],
    ["2024-07-01T00:00:00Z", "2024-07-01T00:45:00Z", "America/New_York", "45/2024-06-30:20-00"],
    ["2024-03-09T20:05:00Z", "2024-03-09T21:05:00Z", "Mars/Olympus", "60/2024-03-09:20-05"],
  ])("%s to %s in %s", (start, stop, zone, expected) => {
    expect(client.timeshiftUrl(5, at(start), at(stop), zone)).toBe(
      `http://tv.example/timeshift/u%2F1/p%202/${expected}/5.ts`,
    );
  });

  it("writes midnight as 00, not 24", () => {
    expect(
      client.timeshiftUrl(5, at("2024-03-09T00:00:00Z"), at("2024-03-09T01:00:00Z")),
    ).toContain("/2024-03-09:00-00/");
  });

  it.each([
    [100, 100],
    [100, 40],
    [NaN, 100],
  ])("refuses start %s and stop %s", (start, stop) => {
    expect(() => client.timeshiftUrl(5, start, stop)).toThrow(INVALID_STREAM);
  });
});
