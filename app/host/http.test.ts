import { describe, expect, it, vi } from "vitest";
import { createHostFetch, fromBase64, toBase64 } from "./http";
import type { HttpEnvironment } from "./http";

const text = (s: string) => new TextEncoder().encode(s);

/**
 * A host whose client answers from a script: the head after `headDelay` ms,
 * then the body chunks. Records every command and the fetch arguments.
 */
function fakeHost(
  script: { status?: number; chunks?: string[]; headDelay?: number; fail?: string } = {},
) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  let cancelled = false;
  const chunks = [...(script.chunks ?? [])];
  const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
  const bridge = {
    async invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
      calls.push({ command, args });
      switch (command) {
        case "http.fetch":
          return 7 as T;
        case "http.fetch_send":
          await sleep(script.headDelay ?? 0);
          if (cancelled) throw new Error("Request cancelled");
          if (script.fail) throw new Error(script.fail);
          return {
            status: script.status ?? 200,
            statusText: "OK",
            url: "http://portal.example/final",
            headers: [
              ["content-type", "application/json"],
              ["x-two", "a"],
              ["x-two", "b"],
            ],
            rid: 7,
            bodyPath: "/__http/abc",
          } as T;
        case "http.fetch_read_body":
          await sleep(5);
          if (cancelled) throw new Error("Request cancelled");
          return (chunks.length ? toBase64(text(chunks.shift()!)) : null) as T;
        case "http.fetch_cancel":
        case "http.fetch_cancel_body":
          cancelled = true;
          return null as T;
      }
      throw new Error(`unexpected ${command}`);
    },
  };
  const commands = () => calls.map((c) => c.command);
  return { bridge, calls, commands };
}

function hostEnv(
  host: ReturnType<typeof fakeHost>,
  extra: Partial<HttpEnvironment> = {},
): HttpEnvironment {
  return { bridge: host.bridge, fetch: vi.fn(), bodyOrigin: null, ...extra };
}

describe("the host's fetch", () => {
  it("sends method, headers, body and connect time limit, and answers a Response-like result", async () => {
    const host = fakeHost({ chunks: ['{"user_info":', '{"auth":1}}'] });
    const fetch = createHostFetch(hostEnv(host));
    const response = await fetch("http://portal.example/player_api.php?username=u&password=p", {
      method: "POST",
      headers: { Authorization: "Bearer t" },
      body: "héllo",
      connectTimeout: 15000,
    });
    expect(host.calls[0].args).toEqual({
      url: "http://portal.example/player_api.php?username=u&password=p",
      method: "POST",
      headers: [
        ["authorization", "Bearer t"],
        ["content-type", "text/plain;charset=UTF-8"],
      ],
      body: toBase64(text("héllo")),
      connectTimeout: 15000,
    });
    expect(response.ok).toBe(true);
    expect(response.status).toBe(200);
    expect(response.url).toBe("http://portal.example/final");
    expect(response.headers.get("x-two")).toBe("a, b");
    expect(await response.json()).toEqual({ user_info: { auth: 1 } });
    expect(response.bodyUsed).toBe(true);
    await expect(response.text()).rejects.toThrow("already been consumed");
  });

  it("streams the body in chunks of bytes", async () => {
    const host = fakeHost({ status: 206, chunks: ["ab", "cd", "ef"] });
    const response = await createHostFetch(hostEnv(host))("https://cdn.example/seg.ts");
    expect(response.ok).toBe(true);
    const reader = response.body!.getReader();
    const seen: string[] = [];
    for (let r = await reader.read(); !r.done; r = await reader.read()) {
      expect(r.value).toBeInstanceOf(Uint8Array);
      seen.push(new TextDecoder().decode(r.value));
    }
    expect(seen).toEqual(["ab", "cd", "ef"]);
  });

  it("reads the body as one stream from the application's origin when it can", async () => {
    const host = fakeHost();
    const browserFetch = vi.fn(async () => new Response("streamed body"));
    const env = hostEnv(host, { fetch: browserFetch, bodyOrigin: "ondeo://app" });
    const response = await createHostFetch(env)("http://portal.example/list");
    expect(String((browserFetch.mock.calls[0] as unknown[])[0])).toBe("ondeo://app/__http/abc");
    expect(await response.text()).toBe("streamed body");
    expect(host.commands()).not.toContain("http.fetch_read_body");
  });

  it("falls back to reading over the bridge when the body route fails", async () => {
    const host = fakeHost({ chunks: ["over the bridge"] });
    const browserFetch = vi.fn(async () => {
      throw new TypeError("Load failed");
    });
    const env = hostEnv(host, { fetch: browserFetch, bodyOrigin: "ondeo://app" });
    expect(await (await createHostFetch(env)("http://x.example/")).text()).toBe("over the bridge");
  });

  it("rejects with the host's text as a TypeError, and a status is not a failure", async () => {
    const failing = createHostFetch(hostEnv(fakeHost({ fail: "Connection timed out" })));
    await expect(failing("http://10.0.0.1/")).rejects.toThrow(
      new TypeError("Connection timed out"),
    );
    const notFound = await createHostFetch(hostEnv(fakeHost({ status: 404 })))("http://x.example/");
    expect(notFound.ok).toBe(false);
    expect(notFound.status).toBe(404);
  });

  it("aborts before the head: rejects at once with an AbortError and cancels in the host", async () => {
    const host = fakeHost({ headDelay: 200 });
    const controller = new AbortController();
    const pending = createHostFetch(hostEnv(host))("http://slow.example/", {
      signal: controller.signal,
    });
    await new Promise((r) => setTimeout(r, 20));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: "AbortError" });
    expect(host.commands()).toContain("http.fetch_cancel");
  });

  it("aborts while the body is read: the stream fails with the abort and the host cancels", async () => {
    const host = fakeHost({ chunks: ["1", "2", "3", "4"] });
    const controller = new AbortController();
    const response = await createHostFetch(hostEnv(host))("http://x.example/", {
      signal: controller.signal,
    });
    const reader = response.body!.getReader();
    await reader.read();
    controller.abort();
    await expect(reader.read()).rejects.toMatchObject({ name: "AbortError" });
    expect(host.commands()).toContain("http.fetch_cancel");
  });

  it("cancelling the body reader cancels the body in the host", async () => {
    const host = fakeHost({ chunks: ["1", "2", "3"] });
    const response = await createHostFetch(hostEnv(host))("http://x.example/");
    const reader = response.body!.getReader();
    await reader.read();
    await reader.cancel();
    expect(host.commands()).toContain("http.fetch_cancel_body");
  });

  it("never starts a request whose signal is already aborted", async () => {
    const host = fakeHost();
    const signal = AbortSignal.abort();
    await expect(
      createHostFetch(hostEnv(host))("http://x.example/", { signal }),
    ).rejects.toMatchObject({
      name: "AbortError",
    });
    expect(host.calls).toEqual([]);
  });
});

describe("outside the host", () => {
  it("uses the browser's fetch with the same options", async () => {
    const browserFetch = vi.fn(async () => new Response("plain", { status: 200 }));
    const fetch = createHostFetch({ bridge: null, fetch: browserFetch, bodyOrigin: null });
    const response = await fetch("https://api.example/3/movie/1", {
      cache: "no-store",
      connectTimeout: 10000,
    });
    expect(await response.text()).toBe("plain");
    const [url, init] = browserFetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("https://api.example/3/movie/1");
    expect(init.cache).toBe("no-store");
    expect(init).not.toHaveProperty("connectTimeout");
  });
});

describe("base64", () => {
  it("round-trips every byte value and large buffers", () => {
    const all = Uint8Array.from({ length: 256 }, (_, i) => i);
    expect(fromBase64(toBase64(all))).toEqual(all);
    const big = new Uint8Array(300_000).map((_, i) => (i * 31) & 255);
    const back = fromBase64(toBase64(big));
    expect(back.length).toBe(big.length);
    expect(back.every((b, i) => b === big[i])).toBe(true);
  });
});
