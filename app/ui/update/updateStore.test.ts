import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { FRENCH_UPDATE_TEXTS } from "./texts";
import { isUpdateDialogShown, statusLine } from "./presentation";
import type { UpdateHost, UpdateProgressEvent } from "./updateHost";
import { CHECK_INTERVAL_MS, FIRST_CHECK_DELAY_MS, createUpdateStore } from "./updateStore";

const SIGNED = { file: "Ondeo 1.3.0.AppImage", signature: "c2lnbmF0dXJl" };

function manifest(version: string, extra: Record<string, unknown> = {}) {
  return { version, notes: { fr: "• Nouveau" }, desktop: { "linux-x86_64": SIGNED }, ...extra };
}

// A host whose answers the test sets; records what the flow asked for.
function fakeHost(overrides: Partial<UpdateHost> = {}) {
  const calls = { fetches: [] as string[], installs: [] as [string[], string][], listening: 0 };
  let answer: { status: number; body?: unknown; fail?: boolean } = {
    status: 200,
    body: manifest("1.3.0"),
  };
  let progressListener: ((e: UpdateProgressEvent) => void) | null = null;
  let finishInstall: { resolve: () => void; reject: (e: unknown) => void } | null = null;
  const host: UpdateHost = {
    desktopUpdateKind: async () => "linux-x86_64",
    appVersion: async () => "1.2.0",
    addresses: async () => ({
      server: "https://updates.example",
      downloads: "https://www.example/dl",
    }),
    fetchManifest: async (url) => {
      calls.fetches.push(url);
      if (answer.fail) throw new Error("offline");
      const body = answer.body;
      return {
        status: answer.status,
        json: async () => (typeof body === "string" ? JSON.parse(body) : body),
      };
    },
    readRefused: async () => ({ sha256: "ab", error: "signature" }),
    installDesktopUpdate: (urls, signature) => {
      calls.installs.push([urls, signature]);
      return new Promise<void>((resolve, reject) => (finishInstall = { resolve, reject }));
    },
    onProgress: async (listener) => {
      calls.listening += 1;
      progressListener = listener;
      return () => {
        calls.listening -= 1;
        progressListener = null;
      };
    },
    ...overrides,
  };
  return {
    host,
    calls,
    answer: (a: typeof answer) => (answer = a),
    progress: (e: UpdateProgressEvent) => progressListener?.(e),
    finishInstall: () => finishInstall!,
  };
}

async function flush() {
  for (let i = 0; i < 10; i += 1) await Promise.resolve();
}

describe("update start and checks", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("does nothing at all when the host cannot update itself", async () => {
    for (const kind of [async () => null, async () => Promise.reject(new Error("no host"))]) {
      const fake = fakeHost({ desktopUpdateKind: kind });
      const store = createUpdateStore(fake.host);
      await store.getState().start();
      await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
      await store.getState().check(true);
      expect(fake.calls.fetches).toEqual([]);
      expect(store.getState().supported).toBe(false);
    }
  });

  it("checks 15 s after start and then every 12 h, and stops when asked", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    const stop = await store.getState().start();
    expect(store.getState()).toMatchObject({ supported: true, current: "1.2.0" });

    await vi.advanceTimersByTimeAsync(FIRST_CHECK_DELAY_MS - 1);
    expect(fake.calls.fetches).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.calls.fetches).toEqual(["https://updates.example/app/latest.json"]);
    expect(store.getState().available?.version).toBe("1.3.0");
    expect(store.getState().refused).toEqual({ sha256: "ab", error: "signature" });

    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
    expect(fake.calls.fetches).toHaveLength(2);
    stop();
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 3);
    expect(fake.calls.fetches).toHaveLength(2);
  });

  it.each([
    [
      "same version, manual",
      { status: 200, body: manifest("1.2.0") },
      true,
      { available: null, upToDate: true, error: "" },
    ],
    [
      "same version, automatic",
      { status: 200, body: manifest("1.2.0") },
      false,
      { available: null, upToDate: false, error: "" },
    ],
    ["404, manual", { status: 404 }, true, { available: null, upToDate: true, error: "" }],
    ["404, automatic", { status: 404 }, false, { available: null, upToDate: false, error: "" }],
    ["500, manual", { status: 500, body: {} }, true, { upToDate: false, error: "network" }],
    ["500, automatic", { status: 500, body: {} }, false, { upToDate: false, error: "" }],
    ["unreadable body, manual", { status: 200, body: "{oops" }, true, { error: "network" }],
    ["network failure, manual", { status: 0, fail: true }, true, { error: "network" }],
    ["network failure, automatic", { status: 0, fail: true }, false, { error: "" }],
    [
      "numeric comparison",
      { status: 200, body: manifest("1.10.0") },
      true,
      { upToDate: false, error: "" },
    ],
    [
      "no signature",
      { status: 200, body: { version: "1.3.0", desktop: { "linux-x86_64": { file: "x" } } } },
      true,
      { available: null, upToDate: true },
    ],
  ])("%s", async (_name, answer, manual, expected) => {
    const fake = fakeHost();
    fake.answer(answer);
    const store = createUpdateStore(fake.host);
    await store.getState().start();
    await store.getState().check(manual);
    expect(store.getState()).toMatchObject({ ...expected, checking: false });
  });

  it("never runs two checks at once", async () => {
    let release: () => void = () => {};
    const fake = fakeHost();
    const slow = fakeHost({
      fetchManifest: (url, timeout) =>
        new Promise((r) => (release = () => r(fake.host.fetchManifest(url, timeout)))),
    });
    const store = createUpdateStore(slow.host);
    await store.getState().start();
    const first = store.getState().check(true);
    await flush();
    expect(store.getState().checking).toBe(true);
    await store.getState().check(true);
    release();
    await first;
    expect(fake.calls.fetches).toHaveLength(1);
  });

  it("shows the dialog again for a version newer than the postponed one", async () => {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    await store.getState().start();
    fake.answer({ status: 200, body: manifest("1.3.0") });
    await store.getState().check(false);
    expect(isUpdateDialogShown(store.getState(), false)).toBe(true);
    store.getState().postpone();
    expect(store.getState().later).toBe("1.3.0");
    expect(isUpdateDialogShown(store.getState(), false)).toBe(false);
    fake.answer({ status: 200, body: manifest("1.3.1") });
    await store.getState().check(false);
    expect(isUpdateDialogShown(store.getState(), false)).toBe(true);
  });
});

describe("update installation", () => {
  async function offered() {
    const fake = fakeHost();
    const store = createUpdateStore(fake.host);
    await store.getState().start();
    await store.getState().check(false);
    return { fake, store };
  }

  it("asks the host with both encoded addresses and follows its progress", async () => {
    const { fake, store } = await offered();
    const installing = store.getState().install();
    await flush();
    expect(fake.calls.installs).toEqual([
      [
        [
          "https://updates.example/app/Ondeo%201.3.0.AppImage",
          "https://www.example/dl/Ondeo%201.3.0.AppImage",
        ],
        "c2lnbmF0dXJl",
      ],
    ]);
    expect(store.getState().progress).toBe(0);
    fake.progress({ done: 262_144, total: 1_048_576 });
    expect(store.getState().progress).toBe(0.25);
    expect(statusLine(store.getState(), FRENCH_UPDATE_TEXTS)?.text).toBe("Téléchargement… 25 %");

    await store.getState().install(); // already running: ignored
    expect(fake.calls.installs).toHaveLength(1);

    fake.finishInstall().resolve();
    await installing;
    expect(fake.calls.listening).toBe(0);
  });

  it("shows 0 % when the host announces no length", async () => {
    const { fake, store } = await offered();
    void store.getState().install();
    await flush();
    fake.progress({ done: 5 * 262_144, total: 0 });
    expect(statusLine(store.getState(), FRENCH_UPDATE_TEXTS)?.text).toBe("Téléchargement… 0 %");
  });

  it.each([
    ["signature", "signature"],
    ["permission", "permission"],
    ["network", "network"],
    ["HTTP 404", "install"],
    ["storage", "install"],
    ["unsupported", "install"],
  ])("maps the host error %s to %s and stops listening", async (hostError, category) => {
    const { fake, store } = await offered();
    const installing = store.getState().install();
    await flush();
    fake.finishInstall().reject(hostError);
    await installing;
    expect(store.getState()).toMatchObject({ progress: null, error: category });
    expect(statusLine(store.getState(), FRENCH_UPDATE_TEXTS)).toEqual({
      kind: "error",
      text: FRENCH_UPDATE_TEXTS.errors[category as keyof typeof FRENCH_UPDATE_TEXTS.errors],
    });
    expect(fake.calls.listening).toBe(0);
    fake.progress({ done: 1, total: 2 });
    expect(store.getState().progress).toBeNull();
  });

  it("does nothing without an offer", async () => {
    const fake = fakeHost();
    fake.answer({ status: 404 });
    const store = createUpdateStore(fake.host);
    await store.getState().start();
    await store.getState().check(true);
    await store.getState().install();
    expect(fake.calls.installs).toEqual([]);
    expect(store.getState().progress).toBeNull();
  });

  it("keeps the dialog while installing, even once playback starts", async () => {
    const { store } = await offered();
    expect(isUpdateDialogShown(store.getState(), true)).toBe(false);
    void store.getState().install();
    await flush();
    expect(isUpdateDialogShown(store.getState(), true)).toBe(true);
  });
});
