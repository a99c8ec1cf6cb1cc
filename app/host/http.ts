/**
 * A fetch-like HTTP client for provider, metadata, sync and update requests.
 * In the host the request goes through the host's own client, which is not
 * bound by the web view's cross-origin rules, honours a connection time
 * limit and frees the connection as soon as the request is aborted. The
 * response body arrives as one stream from the application's origin
 * (`/__http/<token>`), or chunk by chunk over the bridge when that route is
 * missing. Outside the host the browser's own `fetch` is used.
 *
 * Failures reject like `fetch`: an abort with the signal's reason (an
 * "AbortError" by default), anything else with a TypeError carrying the
 * host's text ("Connection timed out", "Could not connect: …").
 */
import { hostBridgeCalls, isHost } from "./bridge";

export interface HostFetchInit {
  method?: string;
  headers?: HeadersInit;
  body?: string | Uint8Array | ArrayBuffer | null;
  signal?: AbortSignal | null;
  /** Time allowed to open the connection, in milliseconds (host only; browsers have no such limit). */
  connectTimeout?: number;
  /** Passed to the browser's fetch; the host keeps no cache. */
  cache?: RequestCache;
}

export interface HostResponse {
  readonly ok: boolean;
  readonly status: number;
  readonly statusText: string;
  /** The final address, after redirects. */
  readonly url: string;
  readonly headers: Headers;
  readonly body: ReadableStream<Uint8Array> | null;
  readonly bodyUsed: boolean;
  bytes(): Promise<Uint8Array>;
  arrayBuffer(): Promise<ArrayBuffer>;
  text(): Promise<string>;
  json<T = unknown>(): Promise<T>;
}

export type HostFetch = (input: string | URL, init?: HostFetchInit) => Promise<HostResponse>;

/** What the host answers for the response head (http.fetch_send). */
interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
  bodyPath: string;
}

export interface HttpEnvironment {
  /** The bridge, or null outside the host. */
  bridge: Pick<typeof hostBridgeCalls, "invoke"> | null;
  /** The browser's fetch: the fallback, and the reader of body streams. */
  fetch: typeof globalThis.fetch;
  /** The application's origin to read body streams from, or null to read them over the bridge. */
  bodyOrigin: string | null;
}

// --- bytes and text -------------------------------------------------------

export function toBase64(bytes: Uint8Array): string {
  let binary = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) {
    binary += String.fromCharCode(...bytes.subarray(i, i + step));
  }
  return btoa(binary);
}

export function fromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function bodyBytes(body: string | Uint8Array | ArrayBuffer): Uint8Array {
  if (typeof body === "string") return new TextEncoder().encode(body);
  return body instanceof Uint8Array ? body : new Uint8Array(body);
}

/** A network failure as fetch reports it: a TypeError with the host's text. */
function networkError(error: unknown): TypeError {
  return new TypeError((error as Error).message, { cause: error });
}

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException("The operation was aborted.", "AbortError");
}

/** Rejects as soon as `signal` aborts, whatever `promise` does later. */
function untilAborted<T>(promise: Promise<T>, signal: AbortSignal | null | undefined): Promise<T> {
  if (!signal) return promise;
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(abortReason(signal));
    if (signal.aborted) return onAbort();
    signal.addEventListener("abort", onAbort, { once: true });
    promise.then(resolve, reject).finally(() => signal.removeEventListener("abort", onAbort));
  });
}

// --- the response ---------------------------------------------------------

class StreamedResponse implements HostResponse {
  private used = false;

  constructor(
    readonly status: number,
    readonly statusText: string,
    readonly url: string,
    readonly headers: Headers,
    readonly body: ReadableStream<Uint8Array> | null,
  ) {}

  get ok() {
    return this.status >= 200 && this.status <= 299;
  }
  get bodyUsed() {
    return this.used;
  }

  async bytes(): Promise<Uint8Array> {
    if (this.used) throw new TypeError("Body has already been consumed.");
    this.used = true;
    if (!this.body) return new Uint8Array();
    const chunks: Uint8Array[] = [];
    let size = 0;
    const reader = this.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
    }
    if (chunks.length === 1) return chunks[0];
    const whole = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole;
  }
  async arrayBuffer(): Promise<ArrayBuffer> {
    const bytes = await this.bytes();
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
  }
  async text(): Promise<string> {
    return new TextDecoder().decode(await this.bytes());
  }
  async json<T = unknown>(): Promise<T> {
    return JSON.parse(await this.text()) as T;
  }
}

// --- the host's client ----------------------------------------------------

type Invoke = HttpEnvironment["bridge"] & {};

/** The body read chunk by chunk over the bridge. */
function bridgeBody(invoke: Invoke["invoke"], rid: number, signal: AbortSignal | null | undefined) {
  let stopped = false;
  return new ReadableStream<Uint8Array>({
    async pull(controller) {
      if (signal?.aborted) throw abortReason(signal);
      let chunk: string | null;
      try {
        chunk = await untilAborted(invoke<string | null>("http.fetch_read_body", { rid }), signal);
      } catch (error) {
        stopped = true;
        throw signal?.aborted ? abortReason(signal) : networkError(error);
      }
      if (chunk === null) {
        stopped = true;
        controller.close();
      } else {
        controller.enqueue(fromBase64(chunk));
      }
    },
    cancel() {
      if (stopped) return;
      stopped = true;
      invoke("http.fetch_cancel_body", { rid }).catch(() => undefined);
    },
  });
}

async function hostRequest(
  env: HttpEnvironment & { bridge: Invoke },
  url: string,
  init: HostFetchInit,
): Promise<HostResponse> {
  const { signal } = init;
  if (signal?.aborted) throw abortReason(signal);
  const headers = new Headers(init.headers);
  if (typeof init.body === "string" && !headers.has("content-type")) {
    headers.set("content-type", "text/plain;charset=UTF-8");
  }
  const invoke = env.bridge.invoke;
  let rid: number;
  try {
    rid = await invoke<number>("http.fetch", {
      url,
      method: init.method ?? "GET",
      headers: [...headers.entries()],
      body: init.body == null ? null : toBase64(bodyBytes(init.body)),
      connectTimeout: init.connectTimeout ?? null,
    });
  } catch (error) {
    throw networkError(error);
  }
  // From here on an abort cancels the request in the host, whatever stage it is in.
  const cancel = () => invoke("http.fetch_cancel", { rid }).catch(() => undefined);
  signal?.addEventListener("abort", cancel, { once: true });
  if (signal?.aborted) cancel();

  let head: ResponseHead;
  try {
    head = await untilAborted(invoke<ResponseHead>("http.fetch_send", { rid }), signal);
  } catch (error) {
    signal?.removeEventListener("abort", cancel);
    throw signal?.aborted ? abortReason(signal) : networkError(error);
  }

  let body: ReadableStream<Uint8Array> | null = null;
  if (env.bodyOrigin) {
    try {
      const streamed = await env.fetch(new URL(head.bodyPath, env.bodyOrigin), {
        signal: signal ?? null,
      });
      if (streamed.ok) body = streamed.body;
    } catch {
      if (signal?.aborted) throw abortReason(signal);
      // no body route in this host: read over the bridge instead
    }
  }
  body ??= bridgeBody(invoke, rid, signal);
  return new StreamedResponse(
    head.status,
    head.statusText,
    head.url,
    new Headers(head.headers),
    body,
  );
}

async function browserRequest(
  fetchFn: typeof fetch,
  url: string,
  init: HostFetchInit,
): Promise<HostResponse> {
  const response = await fetchFn(url, {
    method: init.method,
    headers: init.headers,
    body:
      init.body == null
        ? null
        : typeof init.body === "string"
          ? init.body
          : bodyBytes(init.body).slice(),
    signal: init.signal ?? null,
    cache: init.cache,
  });
  return new StreamedResponse(
    response.status,
    response.statusText,
    response.url,
    response.headers,
    response.body,
  );
}

function isWebAddress(url: string): boolean {
  return /^https?:\/\//i.test(url);
}

/** A fetch bound to an environment (tests pass their own). */
export function createHostFetch(env: HttpEnvironment): HostFetch {
  return (input, init = {}) => {
    const url = String(input);
    if (env.bridge && isWebAddress(url))
      return hostRequest({ ...env, bridge: env.bridge }, url, init);
    return browserRequest(env.fetch, url, init);
  };
}

function currentEnvironment(): HttpEnvironment {
  const inHost = isHost();
  // Body streams come from the application's own origin (ondeo://app).
  const appPage = typeof location !== "undefined" && location.protocol === "ondeo:";
  return {
    bridge: inHost ? hostBridgeCalls : null,
    fetch: globalThis.fetch.bind(globalThis),
    bodyOrigin: inHost && appPage ? `${location.protocol}//${location.host}` : null,
  };
}

/** The client the interface uses: the host's in the host, the browser's elsewhere. */
export const hostFetch: HostFetch = (input, init) =>
  createHostFetch(currentEnvironment())(input, init);
