// The client against the loopback test portal, through the platform's fetch.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { refusedAddress, startPortal, type Portal } from "../../../tools/portal/server";
import type { TransferProgress } from "./body";
import { decodeChunks } from "./body";
import { XtreamClient, type XtreamClientOptions } from "./client";
import { ACCOUNT_REFUSED, LOAD_FAILED, UNEXPECTED_RESPONSE } from "./errors";

let portal: Portal;
const SIZES = { channels: 300, films: 2000, series: 120 };

beforeAll(async () => {
  portal = await startPortal({ seed: 7, ...SIZES, timeZone: "America/Montreal" });
});
afterAll(() => portal.close());

function client(
  base = portal.url,
  options?: XtreamClientOptions,
  username = "ondeo",
  password = "portal",
) {
  return new XtreamClient(base, username, password, options);
}

async function failure(promise: Promise<unknown>): Promise<Error> {
  try {
    await promise;
  } catch (error) {
    return error as Error;
  }
  throw new Error("expected a failure");
}

describe("account check", () => {
  it("accepts the active account and keeps the portal's time zone", async () => {
    const account = await client().getAccountInfo();
    expect(account).toMatchObject({
      status: "Active",
      timezone: "America/Montreal",
      max_connections: "2",
      allowed_output_formats: ["m3u8", "ts", "rtmp"],
    });
    expect(Number(account.exp_date)).toBeGreaterThan(Date.now() / 1000);
  });

  it.each([
    ["expired", "portal"],
    ["disabled", "portal"],
    ["ondeo", "wrong"],
  ])("refuses %s / %s", async (username, password) => {
    const error = await failure(client(portal.url, {}, username, password).getAccountInfo());
    expect(error.message).toBe(ACCOUNT_REFUSED);
  });
});

describe("lists and details", () => {
  it("loads every list, repaired", async () => {
    const xtream = client();
    const [live, films, series, liveCategories, filmCategories, seriesCategories] =
      await Promise.all([
        xtream.getLiveStreams(),
        xtream.getMovies(),
        xtream.getSeries(),
        xtream.getLiveCategories(),
        xtream.getMovieCategories(),
        xtream.getSeriesCategories(),
      ]);
    expect([live.length, films.length, series.length]).toEqual([
      SIZES.channels,
      SIZES.films,
      SIZES.series,
    ]);
    for (const item of [...live, ...films]) {
      expect(typeof item.name).toBe("string");
      expect(typeof item.category_id).toBe("string");
      expect(item.tmdb === undefined || typeof item.tmdb === "string").toBe(true);
    }
    expect(series.every((s, index) => s.num === index + 1 && s.name === s.name.trim())).toBe(true);
    for (const categories of [liveCategories, filmCategories, seriesCategories]) {
      expect(categories.length).toBeGreaterThan(10);
      expect(
        categories.every((c) => typeof c.category_id === "string" && c.category_name !== ""),
      ).toBe(true);
    }
  });

  it("asks for one category", async () => {
    const xtream = client();
    const all = await xtream.getMovies();
    const categoryId = all[0].category_id!;
    const some = await xtream.getMovies(categoryId);
    expect(some.length).toBe(all.filter((film) => film.category_id === categoryId).length);
    expect(some.every((film) => film.category_id === categoryId)).toBe(true);
  });

  it.each([1, 2])("reads series %i's seasons in either episode shape", async (seriesId) => {
    const details = await client().getSeriesInfo(seriesId);
    expect(details.seasons.length).toBeGreaterThan(0);
    const ids = details.seasons.flatMap((season) => season.episodes.map((episode) => episode.id));
    expect(new Set(ids).size).toBe(ids.length);
    details.seasons.forEach((season, position) => {
      expect(season.number).toBe(position + 1);
      expect(season.name).toBe(`Saison ${season.number}`);
      expect(season.episodes.map((episode) => episode.number)).toEqual(
        season.episodes.map((_, i) => i + 1),
      );
    });
    expect(details.metadata.backdrop).toMatch(/^http:\/\//);
  });

  it("reads film details", async () => {
    const films = await client().getMovies();
    const metadata = await client().getVodInfo(films[3].stream_id);
    expect(metadata.plot).toContain("un film");
    expect(metadata.poster).toMatch(/\/images\/poster\//);
    expect(metadata.duration).toMatch(/^\d\d:\d\d:\d\d$/);
  });

  it("decodes the short guide and the archive", async () => {
    const xtream = client();
    const live = await xtream.getLiveStreams();
    const archived = live.find((channel) => Number(channel.tv_archive) > 0)!;
    const guide = await xtream.getEpg(archived.stream_id, 3);
    expect(guide.channel_id).toBe(String(archived.stream_id));
    expect(guide.events).toHaveLength(3);
    expect(guide.events[0].title).toMatch(/^[\p{L}\d« —:–-]/u);
    const now = Date.now() / 1000;
    expect(guide.events[0].start_timestamp).toBeLessThanOrEqual(now);
    const archive = await xtream.getArchive(archived.stream_id);
    expect(archive.some((event) => event.has_archive && event.stop_timestamp <= now)).toBe(true);
    expect(archive.some((event) => !event.has_archive && event.start_timestamp > now)).toBe(true);
  });
});

describe("whole-list downloads", () => {
  it("reports progress against the announced size and returns the body", async () => {
    const reports: TransferProgress[] = [];
    const chunks = await client().fetchBytes("get_vod_streams", (report) => reports.push(report));
    const size = chunks.reduce((sum, chunk) => sum + chunk.byteLength, 0);
    expect(reports[0]).toEqual({ phase: "downloading", received: 0, total: size });
    expect(reports.at(-1)).toEqual({ phase: "processing", received: size });
    expect(JSON.parse(decodeChunks(chunks))).toHaveLength(SIZES.films);
  });

  it("reports along a slow body, without a total when none is announced", async () => {
    const reports: TransferProgress[] = [];
    await client(portal.faultUrl("slow-body=1500,no-length")).fetchBytes("get_live_streams", (r) =>
      reports.push(r),
    );
    const downloading = reports.filter((report) => report.phase === "downloading");
    expect(downloading.length).toBeGreaterThanOrEqual(4);
    expect(downloading.every((report) => report.total === undefined)).toBe(true);
    const received = downloading.map((report) => report.received);
    expect(received).toEqual([...received].sort((a, b) => a - b));
  });

  it("gives the abort error when the caller cancels mid-download", async () => {
    const controller = new AbortController();
    const download = client(portal.faultUrl("slow-body=4000")).fetchBytes(
      "get_vod_streams",
      (report) => {
        if (report.received > 0) controller.abort();
      },
      controller.signal,
    );
    const error = await failure(download);
    expect([error.name, error.message]).toEqual(["AbortError", "Aborted"]);
  });

  it("gives the abort error for a signal cancelled beforehand", async () => {
    const error = await failure(client().getLiveCategories(AbortSignal.abort()));
    expect([error.name, error.message]).toEqual(["AbortError", "Aborted"]);
  });
});

describe("time limits and faults", () => {
  it("fails with the generic message when the whole-request limit passes", async () => {
    const slow = client(portal.faultUrl("slow-first-byte=3000"), { limits: { requestMs: 300 } });
    const started = Date.now();
    expect((await failure(slow.getLiveCategories())).message).toBe(LOAD_FAILED);
    expect(Date.now() - started).toBeLessThan(2500);
  });

  it("gives streamed reads their own, longer limit", async () => {
    const limits = { requestMs: 200, streamedMs: 5000 };
    const slowBody = client(portal.faultUrl("slow-body=1000"), { limits });
    expect((await slowBody.fetchBytes("get_series", () => {})).length).toBeGreaterThan(0);
    const tooSlow = client(portal.faultUrl("slow-body=3000"), { limits: { streamedMs: 300 } });
    expect((await failure(tooSlow.fetchBytes("get_series", () => {}))).message).toBe(LOAD_FAILED);
  });

  it.each(["status=500", "status=404", "truncate", "not-json", "reset"])(
    "fails with the generic message on %s",
    async (fault) => {
      expect((await failure(client(portal.faultUrl(fault)).getMovies())).message).toBe(LOAD_FAILED);
    },
  );

  it.each(["status=500", "status=404", "truncate", "reset"])(
    "fails a download with the generic message on %s",
    async (fault) => {
      const download = client(portal.faultUrl(fault)).fetchBytes("get_vod_streams", () => {});
      expect((await failure(download)).message).toBe(LOAD_FAILED);
    },
  );

  it("fails with the generic message when the connection is refused", async () => {
    expect((await failure(client(await refusedAddress()).getAccountInfo())).message).toBe(
      LOAD_FAILED,
    );
  });

  it("refuses a list that is not a list", async () => {
    const faulty = client(portal.faultUrl("not-array"));
    const results = await Promise.allSettled([
      faulty.getLiveStreams(),
      faulty.getLiveCategories(),
      faulty.getSeries(),
    ]);
    expect(results.map((result) => result.status === "rejected" && result.reason.message)).toEqual([
      UNEXPECTED_RESPONSE,
      UNEXPECTED_RESPONSE,
      UNEXPECTED_RESPONSE,
    ]);
  });
});
