import { spawn } from "node:child_process";
import { describe, expect, it } from "vitest";
import { APP_ORIGIN, OndeoApp, ondeoBinary } from "./harness/app";
import { useApp } from "./harness/useApp";

describe("the window and its embedded interface", () => {
  const running = useApp();

  it("serves the embedded page on the application origin with the host's settings", async () => {
    const app = running();
    const page = await app.execute<Record<string, unknown>>(`return {
      href: location.href,
      userAgent: navigator.userAgent,
      secure: window.isSecureContext,
      subtle: typeof crypto.subtle?.digest,
      mediaSource: typeof MediaSource,
      charset: document.characterSet,
      os: window.__ONDEO_HOST__?.os?.type,
      bridgeObjectInPage: typeof window.webkit?.messageHandlers?.ondeo,
    };`);
    expect(page).toEqual({
      href: `${APP_ORIGIN}/index.html`,
      userAgent: "Ondeo/0.1.0",
      secure: true,
      subtle: "function",
      mediaSource: "function",
      charset: "UTF-8",
      os: "linux",
      // the handler lives in the host's private script world, not in the page's
      bridgeObjectInPage: "undefined",
    });
    const size = await app.invoke("window.inner_size");
    expect(size).toEqual({ ok: true, value: { width: 1400, height: 900 } });
    await app.screenshot("host-start-page");
  });

  it("sends text with its charset and scripts with their type", async () => {
    const app = running();
    const types = await app.executeAsync<string[]>(`const done = arguments[0];
      const script = document.querySelector("script[src]").getAttribute("src");
      Promise.all(["/index.html", script].map((path) => fetch(path).then((r) => r.headers.get("content-type"))))
        .then(done, (e) => done(["error " + e]));`);
    expect(types).toEqual(["text/html; charset=utf-8", "text/javascript; charset=utf-8"]);
  });

  it("answers a deep unknown path with the main page", async () => {
    const app = running();
    await app.session.navigate(`${APP_ORIGIN}/films/1234/saison/2?from=home`);
    await app.waitForPage();
    expect(await app.session.url()).toBe(`${APP_ORIGIN}/films/1234/saison/2?from=home`);
    const fallback = await app.executeAsync<string>(`const done = arguments[0];
      fetch("/no/such/bundle.js").then((r) => r.text()).then((t) => done(t.slice(0, 15)), (e) => done(String(e)));`);
    expect(fallback.toLowerCase()).toBe("<!doctype html>");
    // the bridge works from the deep path too
    expect(await app.invoke("app.version")).toEqual({ ok: true, value: "1.2.0" });
  });
});

describe("the command bridge", () => {
  const running = useApp();

  it("answers granted operations and refuses others with the ACL text", async () => {
    const app = running();
    const cases: [string, unknown, unknown][] = [
      ["app.version", {}, { ok: true, value: "1.2.0" }],
      ["app.name", {}, { ok: true, value: "Ondeo" }],
      ["window.is_fullscreen", {}, { ok: true, value: false }],
      [
        "log.write",
        { level: "warn", message: "x" },
        { ok: false, error: "Command log.write not allowed by ACL" },
      ],
      ["no.such_command", {}, { ok: false, error: "Command no.such_command not allowed by ACL" }],
      ["open_link", {}, { ok: false, error: "command open_link missing required key url" }],
      ["open_link", { url: "ftp://example.org/file" }, { ok: false, error: "link refused" }],
      ["open_link", { url: "javascript:alert(1)" }, { ok: false, error: "link refused" }],
      ["open_link", { url: "https://example.org/a\nb" }, { ok: false, error: "link refused" }],
      ["open_link", { url: "" }, { ok: false, error: "link refused" }],
    ];
    for (const [command, args, expected] of cases) {
      expect(await app.invoke(command, args), command).toEqual(expected);
    }
    const hostname = await app.invoke<string>("os.hostname");
    expect(hostname.ok && hostname.value.length > 0).toBe(true);
  });

  it("refuses arguments of the wrong type before the command runs", async () => {
    const app = running();
    const reply = await app.invoke("open_link", { url: 42 });
    expect(reply.ok).toBe(false);
    expect(!reply.ok && reply.error).toMatch(/url/);
    const flag = await app.invoke("window.set_fullscreen", { fullscreen: "yes" });
    expect(!flag.ok && flag.error).toMatch(/fullscreen/);
  });

  it("answers malformed requests with an error and keeps working", async () => {
    const app = running();
    expect(await app.sendRaw("{not json")).toEqual({
      ok: false,
      error: "Malformed bridge request",
    });
    expect(await app.sendRaw('["cmd"]')).toEqual({ ok: false, error: "Malformed bridge request" });
    expect(await app.invoke("app.version")).toEqual({ ok: true, value: "1.2.0" });
  });

  it("delivers events to the page's listeners, from the page and from the host", async () => {
    const app = running();
    await app.listen("e2e-ping");
    await app.listen("window-resized");
    expect(await app.invoke("event.emit", { event: "e2e-ping", payload: { n: 1 } })).toEqual({
      ok: true,
      value: null,
    });
    expect(
      await app.invoke("event.emit_to", { target: "main", event: "e2e-ping", payload: { n: 2 } }),
    ).toMatchObject({
      ok: true,
    });
    expect(await app.invoke("event.emit", { event: "nobody-listens", payload: 1 })).toMatchObject({
      ok: true,
    });
    await expect.poll(() => app.events("e2e-ping")).toEqual([{ n: 1 }, { n: 2 }]);
    expect(await app.events("nobody-listens")).toEqual([]);

    // The host's own event: the window was resized.
    await app.session.setWindowRect({ width: 1200, height: 800 });
    await expect
      .poll(() => app.events<{ width: number }>("window-resized"), { timeout: 10000 })
      .toContainEqual({
        width: 1200,
        height: 800,
      });
    expect(await app.invoke("window.inner_size")).toEqual({
      ok: true,
      value: { width: 1200, height: 800 },
    });
  });
});

describe("the program's process", () => {
  it("ends when its window is closed", async () => {
    const app = await OndeoApp.start();
    const pid = app.pid;
    expect(pid).toBeGreaterThan(0);
    await app.session.closeWindow().catch(() => undefined);
    await app.waitForExit(pid);
    await app.close();
  });

  it("lets a second start hand over to the running window and exit", async () => {
    const app = await OndeoApp.start();
    try {
      const second = spawn(ondeoBinary, [], { env: app.env, stdio: "ignore" });
      const code = await new Promise<number | null>((resolve) => second.on("exit", resolve));
      expect(code).toBe(0);
      expect(await app.session.windowHandles()).toHaveLength(1);
      expect(await app.invoke("app.version")).toEqual({ ok: true, value: "1.2.0" });
    } finally {
      await app.close();
    }
  });
});
