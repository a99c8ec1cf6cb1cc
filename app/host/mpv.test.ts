import { describe, expect, it } from "vitest";

import { mpvCommands, type BridgeCalls } from "./mpv";

function recordingBridge() {
  const calls: [string, unknown][] = [];
  const listened: string[] = [];
  const bridge = {
    invoke: async (command: string, args?: Record<string, unknown>) => {
      calls.push([command, args]);
      return null;
    },
    listen: async (event: string) => {
      listened.push(event);
      return () => undefined;
    },
  } as BridgeCalls;
  return { bridge, calls, listened };
}

describe("mpvCommands", () => {
  it("sends every argument of play_with_mpv, absent ones as null", async () => {
    const { bridge, calls } = recordingBridge();
    const mpv = mpvCommands(bridge);
    await mpv.playWithMpv({ url: "http://h/1.ts", playbackId: "p1", subtitlesIfForeign: true });
    const full = {
      url: "http://h/2.ts",
      playbackId: "p2",
      resumeAt: 754.6,
      cacheSecs: 60,
      audioLanguages: "fr,fra,fre",
      subtitleLanguages: "",
      subtitlesIfForeign: false,
    };
    await mpv.playWithMpv(full);
    await mpv.stopMpv();
    expect(calls).toEqual([
      [
        "play_with_mpv",
        {
          url: "http://h/1.ts",
          playbackId: "p1",
          resumeAt: null,
          cacheSecs: null,
          audioLanguages: null,
          subtitleLanguages: null,
          subtitlesIfForeign: true,
        },
      ],
      ["play_with_mpv", full],
      ["stop_mpv", undefined],
    ]);
  });

  it("listens to the two player events", async () => {
    const { bridge, listened } = recordingBridge();
    const mpv = mpvCommands(bridge);
    await mpv.onMpvProgress(() => undefined);
    await mpv.onMpvEnded(() => undefined);
    expect(listened).toEqual(["mpv-progress", "mpv-ended"]);
  });
});
