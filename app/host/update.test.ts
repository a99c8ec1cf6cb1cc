import { describe, expect, it } from "vitest";

import type { HostFetchInit, HostResponse } from "./http";
import { createUpdateHost, type BridgeCalls } from "./update";

describe("createUpdateHost", () => {
  it("calls the host commands by name with their arguments", async () => {
    const calls: [string, unknown][] = [];
    const listened: string[] = [];
    const bridge = {
      invoke: async (command: string, args?: Record<string, unknown>) => {
        calls.push([command, args]);
        return command === "desktop_update_kind" ? "linux-x86_64" : null;
      },
      listen: async (event: string) => {
        listened.push(event);
        return () => undefined;
      },
    } as BridgeCalls;
    const fetches: [string, HostFetchInit | undefined][] = [];
    const host = createUpdateHost({
      bridge,
      fetch: async (url, init) => {
        fetches.push([String(url), init]);
        return { status: 404 } as HostResponse;
      },
      readRefused: async () => null,
    });

    expect(await host.desktopUpdateKind()).toBe("linux-x86_64");
    await host.installDesktopUpdate(["https://a/x.AppImage"], "c2ln");
    await host.addresses();
    await host.onProgress(() => undefined);
    expect((await host.fetchManifest("https://u/app/latest.json", 15_000)).status).toBe(404);

    expect(calls).toEqual([
      ["desktop_update_kind", undefined],
      ["install_desktop_update", { urls: ["https://a/x.AppImage"], signature: "c2ln" }],
      ["update.addresses", undefined],
    ]);
    expect(listened).toEqual(["update-progress"]);
    expect(fetches).toEqual([
      ["https://u/app/latest.json", { connectTimeout: 15_000, cache: "no-store" }],
    ]);
  });
});
