import { afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  HostError,
  HostUnavailableError,
  invoke,
  isHost,
  listen,
  readReply,
  splitFrame,
} from "./bridge";

// A stand-in for the host's glue script: answers requests on the same DOM
// events and can push host events.
const requests: { cmd: string; args: Record<string, unknown> }[] = [];
const fakeDocument = new EventTarget();
const answer = (id: string, reply: unknown) =>
  fakeDocument.dispatchEvent(
    new CustomEvent("ondeo:reply", { detail: `${id}\n${JSON.stringify(reply)}` }),
  );
const pushEvent = (event: string, payload: unknown) =>
  fakeDocument.dispatchEvent(
    new CustomEvent("ondeo:event", { detail: JSON.stringify({ event, payload }) }),
  );

beforeAll(() => {
  Object.assign(globalThis, { document: fakeDocument, window: {} });
  fakeDocument.addEventListener("ondeo:request", (event) => {
    const detail = (event as CustomEvent<string>).detail;
    const [id, body] = [
      detail.slice(0, detail.indexOf("\n")),
      detail.slice(detail.indexOf("\n") + 1),
    ];
    const request = JSON.parse(body) as { cmd: string; args: Record<string, unknown> };
    requests.push(request);
    queueMicrotask(() => {
      if (request.cmd === "app.version") answer(id, { ok: true, value: "1.2.0" });
      else if (request.cmd === "event.listen" || request.cmd === "event.unlisten")
        answer(id, { ok: true });
      else if (request.cmd === "garbled")
        fakeDocument.dispatchEvent(new CustomEvent("ondeo:reply", { detail: `${id}\n{` }));
      else answer(id, { ok: false, error: `Command ${request.cmd} not allowed by ACL` });
    });
  });
});

const enterHost = () => {
  (globalThis as unknown as { window: Window }).window.__ONDEO_HOST__ = {
    os: {
      type: "linux",
      platform: "linux",
      family: "unix",
      version: "6",
      arch: "x86_64",
      exeExtension: "",
      eol: "\n",
    },
    app: {
      name: "Ondeo",
      version: "1.2.0",
      identifier: "ch.mirsel.ondeo",
      author: "Mirsel",
      description: "",
    },
  };
};

afterEach(() => {
  requests.length = 0;
});

describe("outside the host", () => {
  it("has no bridge and rejects every call", async () => {
    expect(isHost()).toBe(false);
    await expect(invoke("app.version")).rejects.toBeInstanceOf(HostUnavailableError);
    await expect(listen("mpv-ended", () => undefined)).rejects.toBeInstanceOf(HostUnavailableError);
    expect(requests).toEqual([]);
  });
});

describe("in the host", () => {
  it("resolves results and rejects failures with the host's text", async () => {
    enterHost();
    expect(await invoke<string>("app.version")).toBe("1.2.0");
    const refused = await invoke("store.has", { key: "a" }).catch((error: unknown) => error);
    expect(refused).toBeInstanceOf(HostError);
    expect((refused as Error).message).toBe("Command store.has not allowed by ACL");
    await expect(invoke("garbled")).rejects.toThrow("Malformed host reply");
    expect(requests.map((r) => r.cmd)).toEqual(["app.version", "store.has", "garbled"]);
  });

  it("answers concurrent calls each with its own reply", async () => {
    enterHost();
    const results = await Promise.allSettled([
      invoke("app.version"),
      invoke("nope"),
      invoke("app.version"),
    ]);
    expect(results.map((r) => r.status)).toEqual(["fulfilled", "rejected", "fulfilled"]);
  });

  it("hands events to their listeners until they stop listening", async () => {
    enterHost();
    const seen: unknown[] = [];
    const stop = await listen<{ done: number }>("update-progress", (payload) => seen.push(payload));
    pushEvent("update-progress", { done: 1, total: 2 });
    pushEvent("mpv-ended", { playbackId: "x", failed: false });
    stop();
    pushEvent("update-progress", { done: 2, total: 2 });
    expect(seen).toEqual([{ done: 1, total: 2 }]);
    const listenCall = requests.find((r) => r.cmd === "event.listen");
    expect(listenCall?.args.event).toBe("update-progress");
    expect(requests.find((r) => r.cmd === "event.unlisten")?.args.eventId).toBe(
      listenCall?.args.handler,
    );
  });
});

describe("wire helpers", () => {
  it("split frames and read replies defensively", () => {
    expect(splitFrame("12\n{}")).toEqual([12, "{}"]);
    expect(splitFrame("\n{}")).toBeUndefined();
    expect(splitFrame("x\n{}")).toBeUndefined();
    expect(readReply('{"ok":true}')).toEqual({ ok: true, value: null });
    expect(readReply('{"ok":false,"error":"link refused"}')).toEqual({
      ok: false,
      error: "link refused",
    });
    expect(readReply('{"ok":false}')).toEqual({ ok: false, error: "Malformed host reply" });
    expect(readReply("nope")).toEqual({ ok: false, error: "Malformed host reply" });
  });
});
