import { execFileSync } from "node:child_process";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { parsePlaylist } from "../../app/provider/m3u/parse";
import { Catalog } from "./catalog";
import { serialiseList } from "./lists";
import { startPortal, type Portal } from "./server";

const SIZES = { channels: 600, films: 3000, series: 300 };

describe("generated catalog", () => {
  const text = (seed: number, kind: "live" | "movies" | "series") =>
    Buffer.concat(serialiseList(new Catalog(seed, SIZES, "http://p"), kind)).toString();

  it("is the same for the same seed and differs for another", () => {
    expect(text(3, "movies")).toBe(text(3, "movies"));
    expect(text(3, "movies")).not.toBe(text(4, "movies"));
  });

  it("names items in the conventions providers use", () => {
    const films: Array<{ name: unknown; category_id: unknown }> = JSON.parse(text(1, "movies"));
    const names = films.map((film) => String(film.name));
    for (const pattern of [
      /^[A-Z]{2}: /,
      /^\|[A-Z]{2}\| /,
      /^\[[A-Z]{2}\] /,
      /\[\d{4}\]/,
      /\(\d{4}\)/,
      /\b4K\b/,
      /\bFHD\b/,
      /\b1080p\b/,
      /\bHEVC\b/,
      /\bVOSTFR\b/,
      /\bMULTI\b/,
    ]) {
      expect(
        names.some((name) => pattern.test(name)),
        String(pattern),
      ).toBe(true);
    }
    // The same work in several versions and categories.
    const bare = (name: string) =>
      name.replace(/^\W*[A-Z]{2}\W+/, "").replace(/[\s([].*\d{4}.*$/, "");
    const categoriesByWork = new Map<string, Set<unknown>>();
    for (const film of films) {
      const key = bare(String(film.name));
      categoriesByWork.set(key, (categoriesByWork.get(key) ?? new Set()).add(film.category_id));
    }
    expect([...categoriesByWork.values()].some((categories) => categories.size > 1)).toBe(true);
    // Quirks real portals have: numeric names, numeric category ids.
    expect(films.some((film) => typeof film.name === "number")).toBe(true);
    expect(films.some((film) => typeof film.category_id === "number")).toBe(true);
  });

  it("has adult and country categories", () => {
    const catalog = new Catalog(1, SIZES, "http://p");
    for (const categories of [
      catalog.liveCategories,
      catalog.movieCategories,
      catalog.seriesCategories,
    ]) {
      const names = categories.map((category) => category.category_name);
      expect(names).toContain("FRANCE");
      expect(names).toContain("XXX | ADULTES");
    }
  });
});

describe("portal over HTTP", () => {
  let portal: Portal;
  const credentials = "ondeo/portal";
  const get = (path: string, init?: RequestInit) => fetch(`${portal.url}${path}`, init);

  beforeAll(async () => {
    portal = await startPortal({ seed: 2, ...SIZES });
  });
  afterAll(() => portal.close());

  it("offers its channels as a playlist the program can import", async () => {
    const response = await get(`/get.php?username=ondeo&password=portal&type=m3u_plus&output=m3u8`);
    const { channels, groups } = parsePlaylist(await response.text());
    expect(channels).toHaveLength(SIZES.channels);
    expect(channels[0].direct_source).toBe(`${portal.url}/live/${credentials}/1.m3u8`);
    expect(groups.length).toBeGreaterThan(5);
    expect((await get(`/get.php?username=ondeo&password=nope`)).status).toBe(401);
  });

  it("counts requests by action and breaks the plain address on demand", async () => {
    portal.requests.clear();
    const api = (action: string) => get(`/player_api.php?username=ondeo&password=portal${action}`);
    await api("&action=get_vod_streams");
    await api("&action=get_vod_streams");
    await api("");
    expect(portal.requests.count("get_vod_streams")).toBe(2);
    expect(portal.requests.count("")).toBe(1);

    portal.setFaults("status=500");
    try {
      expect((await api("&action=get_series")).status).toBe(500);
      // A fault prefix still chooses its own faults.
      expect(
        (await get("/fault/not-json/player_api.php?username=ondeo&password=portal")).status,
      ).toBe(200);
    } finally {
      portal.setFaults(null);
    }
    expect((await api("&action=get_series")).status).toBe(200);
    expect(portal.requests.count()).toBe(6);
  });

  it.each([
    [`/live/ondeo/nope/1.ts`, 401],
    [`/movie/expired/portal/1000000.mp4`, 403],
    [`/live/${credentials}/999999.m3u8`, 404],
    [`/movie/${credentials}/5.mp4`, 404],
    [`/timeshift/${credentials}/60/2024-03-09 20:05/1.ts`, 404],
    [`/fault/bogus/player_api.php`, 400],
    [`/fault/status=503/player_api.php`, 503],
    [`/nothing`, 404],
  ])("answers %s with %i", async (path, status) => {
    expect((await get(path)).status).toBe(status);
  });
});

function hasFfmpeg(): boolean {
  try {
    execFileSync("ffmpeg", ["-version"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe.skipIf(!hasFfmpeg())("portal media", () => {
  let portal: Portal;
  const base = () => `${portal.url}`;
  const credentials = "ondeo/portal";

  beforeAll(async () => {
    portal = await startPortal({ seed: 2, ...SIZES });
    await portal.warm();
  }, 180_000);
  afterAll(() => portal.close());

  it("serves live channels as a sliding HLS window with real segments", async () => {
    const playlist = await (await fetch(`${base()}/live/${credentials}/5.m3u8`)).text();
    expect(playlist).toMatch(/^#EXTM3U\n/);
    const sequence = Number(/#EXT-X-MEDIA-SEQUENCE:(\d+)/.exec(playlist)![1]);
    expect(sequence * 2).toBeGreaterThan(Date.now() / 1000 - 60);
    const segments = playlist.split("\n").filter((line) => line.endsWith(".ts"));
    expect(segments).toHaveLength(6);
    const segment = await fetch(new URL(segments[0], `${base()}/live/${credentials}/5.m3u8`));
    const bytes = new Uint8Array(await segment.arrayBuffer());
    expect(segment.headers.get("content-type")).toBe("video/mp2t");
    expect(bytes[0]).toBe(0x47); // MPEG-TS sync byte
  });

  it("streams live MPEG-TS continuously", async () => {
    const controller = new AbortController();
    const response = await fetch(`${base()}/live/${credentials}/5.ts`, {
      signal: controller.signal,
    });
    const reader = response.body!.getReader();
    const { value } = await reader.read();
    controller.abort();
    expect(value![0]).toBe(0x47);
  });

  it("serves films and episodes as MP4 with byte ranges", async () => {
    const whole = await fetch(`${base()}/movie/${credentials}/1000003.mkv`, { method: "HEAD" });
    const size = Number(whole.headers.get("content-length"));
    expect(size).toBeGreaterThan(100_000);
    const part = await fetch(`${base()}/series/${credentials}/10000101.mp4`, {
      headers: { range: "bytes=4-11" },
    });
    expect(part.status).toBe(206);
    expect(part.headers.get("content-range")).toBe(`bytes 4-11/${size}`);
    expect(Buffer.from(await part.arrayBuffer()).toString("latin1")).toBe("ftypisom");
  });

  it("serves catch-up of archived channels only", async () => {
    const archived = Array.from({ length: SIZES.channels }, (_, i) => i + 1).find(
      (id) => portal.catalog.channelArchiveDays(id) > 0,
    )!;
    const plain = Array.from({ length: SIZES.channels }, (_, i) => i + 1).find(
      (id) => portal.catalog.channelArchiveDays(id) === 0,
    )!;
    const path = (id: number, extension: string) =>
      `${base()}/timeshift/${credentials}/30/2026-01-02:20-05/${id}.${extension}`;
    const recorded = await (await fetch(path(archived, "m3u8"))).text();
    expect(recorded).toContain("#EXT-X-ENDLIST");
    const first = recorded.split("\n").find((line) => line.endsWith(".ts"))!;
    expect((await fetch(new URL(first, path(archived, "m3u8")))).status).toBe(200);
    const ts = await fetch(path(archived, "ts"), { headers: { range: "bytes=0-0" } });
    expect(new Uint8Array(await ts.arrayBuffer())[0]).toBe(0x47);
    expect((await fetch(path(plain, "ts"))).status).toBe(404);
  });
});
