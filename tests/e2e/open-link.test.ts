import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";

// Stand-ins for the desktop's launchers: each records its arguments and exits
// after the seconds in "delay" with the status written in "<name>.status".
const LAUNCHERS = ["wslview", "xdg-open", "gio", "gnome-open", "kde-open"];

describe("open_link", () => {
  let app: OndeoApp;
  let bin: string;
  const setStatuses = (statuses: Record<string, number>, delaySeconds = 0) => {
    writeFileSync(join(bin, "delay"), String(delaySeconds));
    for (const name of LAUNCHERS)
      writeFileSync(join(bin, `${name}.status`), String(statuses[name] ?? 0));
    writeFileSync(join(bin, "calls.log"), "");
  };
  const calls = () =>
    readFileSync(join(bin, "calls.log"), "utf8").trim().split("\n").filter(Boolean);

  beforeAll(async () => {
    bin = mkdtempSync(join(tmpdir(), "ondeo-launchers-"));
    for (const name of LAUNCHERS) {
      const script = join(bin, name);
      writeFileSync(
        script,
        `#!/bin/sh\necho "${name} $*" >> "${bin}/calls.log"\nsleep $(cat "${bin}/delay")\nexit $(cat "${bin}/${name}.status")\n`,
      );
      chmodSync(script, 0o755);
    }
    setStatuses({});
    app = await OndeoApp.start({
      env: { PATH: `${bin}:${process.env.PATH}`, WSL_DISTRO_NAME: "" },
    });
  });
  afterAll(async () => {
    await app?.close();
    rmSync(bin, { recursive: true, force: true });
  });

  it("stops at the first launcher that exits with status 0", async () => {
    setStatuses({ "xdg-open": 3 });
    expect(await app.invoke("open_link", { url: "mailto:support@example.org" })).toEqual({
      ok: true,
      value: null,
    });
    expect(calls()).toEqual([
      "xdg-open mailto:support@example.org",
      "gio open mailto:support@example.org",
    ]);
  });

  it("fails with the last launcher's error when none succeeds", async () => {
    setStatuses({ "xdg-open": 1, gio: 2, "gnome-open": 3, "kde-open": 4 });
    const url = "https://www.youtube.com/watch?v=abc";
    expect(await app.invoke("open_link", { url })).toEqual({
      ok: false,
      error: "Child process exited with code 4",
    });
    expect(calls()).toEqual([
      `xdg-open ${url}`,
      `gio open ${url}`,
      `gnome-open ${url}`,
      `kde-open -- ${url}`,
    ]);
  });

  it("keeps the window answering while a launcher runs", async () => {
    setStatuses({}, 3);
    const slow = app.invoke("open_link", { url: "https://example.org/" });
    const started = Date.now();
    expect(await app.invoke("app.version")).toEqual({ ok: true, value: "1.2.0" });
    expect(Date.now() - started).toBeLessThan(2000);
    expect(await slow).toEqual({ ok: true, value: null });
  });
});
