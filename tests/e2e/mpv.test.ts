import { execFileSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";
import { LoopbackServer } from "./harness/loopback";
import { childPids, isRunning, waitFor } from "./harness/webdriver";

// The real mpv, with null video and audio outputs from a test configuration,
// plays a clip made by ffmpeg and served from a loopback HTTP server.

const CLIP_SECS = 12;

interface Progress {
  playbackId: string;
  time: number;
  duration: number;
  audio: string | null;
  subtitles: string | null;
}
interface Ended {
  playbackId: string;
  failed: boolean;
}

function playArgs(url: string, playbackId: string) {
  return {
    url,
    playbackId,
    resumeAt: null,
    cacheSecs: 10,
    audioLanguages: "fr,fra,fre",
    subtitleLanguages: null,
    subtitlesIfForeign: false,
  };
}

function mpvChildren(pid: number): number[] {
  return childPids(pid).filter((child) => {
    try {
      return readFileSync(`/proc/${child}/comm`, "utf8").trim() === "mpv";
    } catch {
      return false;
    }
  });
}

describe("external player", () => {
  let root: string;
  let server: LoopbackServer;
  let env: Record<string, string>;
  let privateDir: string;

  beforeAll(async () => {
    root = mkdtempSync(join(tmpdir(), "ondeo-mpv-e2e-"));
    const clip = join(root, "clip.ts");
    execFileSync("ffmpeg", [
      ...["-nostdin", "-loglevel", "error", "-y"],
      ...["-f", "lavfi", "-i", `testsrc2=size=160x120:rate=25:duration=${CLIP_SECS}`],
      ...["-f", "lavfi", "-i", `sine=duration=${CLIP_SECS}`],
      ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"],
      ...["-metadata:s:a:0", "language=fra", "-f", "mpegts", clip],
    ]);
    server = await LoopbackServer.start({
      "/clip.ts": { type: "video/mp2t", body: readFileSync(clip) },
    });
    const mpvHome = join(root, "mpv-home");
    mkdirSync(mpvHome);
    writeFileSync(join(mpvHome, "mpv.conf"), "vo=null\nao=null\n");
    const temp = join(root, "tmp");
    mkdirSync(temp);
    privateDir = join(temp, `ondeo-mpv-${process.getuid?.() ?? 0}`);
    env = { MPV_HOME: mpvHome, TMPDIR: temp };
  });
  afterAll(async () => {
    await server?.close();
    rmSync(root, { recursive: true, force: true });
  });

  describe("while the window is open", () => {
    let app: OndeoApp;
    beforeAll(async () => {
      app = await OndeoApp.start({ env });
      await app.listen("mpv-progress");
      await app.listen("mpv-ended");
    });
    afterAll(async () => {
      await app?.close();
    });

    it("refuses bad requests with the host's texts", async () => {
      const args = playArgs(`${server.origin}/clip.ts`, "bad");
      const { subtitlesIfForeign: _, ...missing } = args;
      expect(await app.invoke("play_with_mpv", missing)).toEqual({
        ok: false,
        error: "command play_with_mpv missing required key subtitlesIfForeign",
      });
      expect(await app.invoke("play_with_mpv", { ...args, url: "file:///etc/passwd" })).toEqual({
        ok: false,
        error: "Unsupported stream URL",
      });
      expect(await app.invoke("play_with_mpv", { ...args, url: "not a url" })).toEqual({
        ok: false,
        error: "Invalid stream URL",
      });
    });

    it("reports progress every five seconds and a successful end", async () => {
      const url = `${server.origin}/clip.ts`;
      expect(await app.invoke("play_with_mpv", playArgs(url, "e2e-1"))).toEqual({
        ok: true,
        value: null,
      });
      const ended = await waitFor(
        "mpv-ended",
        async () => (await app.events<Ended>("mpv-ended")).find((e) => e.playbackId === "e2e-1"),
        CLIP_SECS * 1000 + 20_000,
      );
      expect(ended.failed).toBe(false);

      const progress = (await app.events<Progress>("mpv-progress")).filter(
        (p) => p.playbackId === "e2e-1",
      );
      expect(progress.length).toBeGreaterThanOrEqual(2);
      for (let i = 1; i < progress.length; i++)
        expect(progress[i].time).toBeGreaterThan(progress[i - 1].time);
      expect(progress[0].duration).toBeCloseTo(CLIP_SECS, 0);
      expect(progress[0].audio).toBe("fra");
      expect(progress[0].subtitles).toBeNull();
      await waitFor("socket file removed", () => readdirSync(privateDir).length === 0, 10_000);
    });

    it("stop_mpv kills the player, which then ends as failed", async () => {
      const url = `${server.origin}/clip.ts`;
      expect((await app.invoke("play_with_mpv", playArgs(url, "e2e-2"))).ok).toBe(true);
      await waitFor("mpv running", () => mpvChildren(app.pid).length === 1);
      expect(await app.invoke("stop_mpv")).toEqual({ ok: true, value: null });
      const ended = await waitFor("mpv-ended", async () =>
        (await app.events<Ended>("mpv-ended")).find((e) => e.playbackId === "e2e-2"),
      );
      expect(ended.failed).toBe(true);
      await waitFor("no mpv left", () => mpvChildren(app.pid).length === 0);
      expect(await app.invoke("stop_mpv")).toEqual({ ok: true, value: null });
    });
  });

  it("closing the window kills mpv", async () => {
    const app = await OndeoApp.start({ env });
    try {
      const url = `${server.origin}/clip.ts`;
      expect((await app.invoke("play_with_mpv", playArgs(url, "e2e-close"))).ok).toBe(true);
      const pid = app.pid;
      const [mpv] = await waitFor("mpv running", () => {
        const found = mpvChildren(pid);
        return found.length === 1 ? found : undefined;
      });
      await waitFor("socket file", () => existsSync(join(privateDir, "ondeo-mpv-e2e-close.sock")));
      await app.session.closeWindow().catch(() => undefined);
      await app.waitForExit(pid);
      await waitFor("mpv ended", () => !isRunning(mpv), 5000);
      expect(readdirSync(privateDir)).toEqual([]);
    } finally {
      await app.close();
    }
  });
});
