import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { LoopbackServer } from "./harness/loopback";
import { useApp } from "./harness/useApp";

// A page of another origin (as the trailer player is) tries every way to the
// bridge it could have and reports to its parent what it found.
const PROBE_PAGE = `<!doctype html><meta charset="utf-8"><body>probe<script>
const report = {
  webkit: typeof window.webkit,
  handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ondeo),
  hostConstants: typeof window.__ONDEO_HOST__,
  answered: false,
};
document.addEventListener("ondeo:reply", () => { report.answered = true; });
document.dispatchEvent(new CustomEvent("ondeo:request", {
  detail: "1\\n" + JSON.stringify({ cmd: "app.version", args: {} }),
}));
try {
  parent.document.dispatchEvent(new CustomEvent("ondeo:request", { detail: "2\\n{}" }));
  report.parentDocument = "reachable";
} catch (error) {
  report.parentDocument = "blocked";
}
setTimeout(() => parent.postMessage({ probe: report }, "*"), 1500);
</script>`;

describe("frames of other origins", () => {
  let server: LoopbackServer;
  beforeAll(async () => {
    server = await LoopbackServer.start({
      "/probe.html": { type: "text/html; charset=utf-8", body: PROBE_PAGE },
    });
  });
  afterAll(async () => {
    await server?.close();
  });
  const running = useApp();

  it("get neither the bridge object nor answers", async () => {
    const app = running();
    const report = await app.executeAsync<Record<string, unknown>>(
      `const [src, done] = arguments;
       window.addEventListener("message", (event) => { if (event.data && event.data.probe) done(event.data.probe); });
       const frame = document.createElement("iframe");
       frame.id = "probe";
       frame.src = src;
       document.body.appendChild(frame);`,
      `${server.origin}/probe.html`,
    );
    expect(report).toEqual({
      webkit: "undefined",
      handler: "undefined",
      hostConstants: "undefined",
      answered: false,
      parentDocument: "blocked",
    });

    // Looked at from inside the frame by the driver as well.
    await app.session.switchToFrame(await app.session.findElement("#probe"));
    const inside = await app.execute<string>(
      `return location.origin + " " + typeof window.webkit?.messageHandlers?.ondeo;`,
    );
    expect(inside).toBe(`${server.origin} undefined`);
    await app.session.switchToFrame(null);

    // The top frame still has the bridge.
    expect(await app.invoke("app.version")).toEqual({ ok: true, value: "1.2.0" });
    await app.screenshot("host-cross-origin-frame");
  });
});
