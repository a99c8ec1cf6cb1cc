/**
 * The one channel to the native host. In the host, the top frame of the
 * application's origin talks to a private glue script through DOM events
 * (`ondeo:request` / `ondeo:reply` / `ondeo:event`); elsewhere (a plain
 * browser, a test) `isHost()` is false and every call rejects with
 * `HostUnavailableError`, so host-only features are simply absent.
 */

export interface OsInfo {
  type: string;
  platform: string;
  family: string;
  version: string;
  arch: string;
  exeExtension: string;
  eol: string;
}

export interface AppInfo {
  name: string;
  version: string;
  identifier: string;
  author: string;
  description: string;
}

/** Constants the host hands to the page before its scripts run. */
export interface HostConstants {
  os: OsInfo;
  app: AppInfo;
}

declare global {
  interface Window {
    __ONDEO_HOST__?: HostConstants;
  }
}

/** A command's failure; `message` is the host's error text as it is. */
export class HostError extends Error {
  override name = "HostError";
}

/** The interface runs outside the host (plain browser): there is no bridge. */
export class HostUnavailableError extends Error {
  override name = "HostUnavailableError";
  constructor() {
    super("Host unavailable");
  }
}

type ReplyEnvelope = { ok: true; value: unknown } | { ok: false; error: string };
type Pending = { resolve: (value: unknown) => void; reject: (error: Error) => void };
type Listener = (payload: unknown) => void;

export function hostConstants(): HostConstants | undefined {
  return typeof window === "undefined" ? undefined : window.__ONDEO_HOST__;
}

export function isHost(): boolean {
  return hostConstants() !== undefined;
}

/** Splits "<id>\n<json>" as the glue script sends it. */
export function splitFrame(detail: string): [number, string] | undefined {
  const cut = detail.indexOf("\n");
  if (cut <= 0) return undefined;
  const id = Number(detail.slice(0, cut));
  return Number.isSafeInteger(id) ? [id, detail.slice(cut + 1)] : undefined;
}

/** Reads a reply envelope; anything malformed becomes a failure. */
export function readReply(text: string): ReplyEnvelope {
  try {
    const reply = JSON.parse(text) as Partial<Record<"ok" | "value" | "error", unknown>>;
    if (reply.ok === true) return { ok: true, value: reply.value ?? null };
    if (reply.ok === false && typeof reply.error === "string")
      return { ok: false, error: reply.error };
  } catch {
    // fall through
  }
  return { ok: false, error: "Malformed host reply" };
}

class Bridge {
  private nextId = 1;
  private readonly pending = new Map<number, Pending>();
  private readonly listeners = new Map<string, Map<number, Listener>>();

  constructor() {
    document.addEventListener("ondeo:reply", (event) => this.onReply(event));
    document.addEventListener("ondeo:event", (event) => this.onEvent(event));
  }

  invoke(command: string, args: Record<string, unknown>): Promise<unknown> {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      let request: string;
      try {
        request = JSON.stringify({ cmd: command, args });
      } catch (error) {
        this.pending.delete(id);
        reject(new HostError(String(error)));
        return;
      }
      document.dispatchEvent(new CustomEvent("ondeo:request", { detail: `${id}\n${request}` }));
    });
  }

  async listen(event: string, listener: Listener): Promise<() => void> {
    const handler = this.nextId++;
    let forEvent = this.listeners.get(event);
    if (!forEvent) this.listeners.set(event, (forEvent = new Map()));
    forEvent.set(handler, listener);
    try {
      await this.invoke("event.listen", { event, handler });
    } catch (error) {
      forEvent.delete(handler);
      throw error;
    }
    return () => {
      if (!this.listeners.get(event)?.delete(handler)) return;
      this.invoke("event.unlisten", { event, eventId: handler }).catch(() => undefined);
    };
  }

  private onReply(event: Event) {
    const detail = (event as CustomEvent<unknown>).detail;
    if (typeof detail !== "string") return;
    const frame = splitFrame(detail);
    if (!frame) return;
    const pending = this.pending.get(frame[0]);
    if (!pending) return;
    this.pending.delete(frame[0]);
    const reply = readReply(frame[1]);
    if (reply.ok) pending.resolve(reply.value);
    else pending.reject(new HostError(reply.error));
  }

  private onEvent(event: Event) {
    const detail = (event as CustomEvent<unknown>).detail;
    if (typeof detail !== "string") return;
    let message: { event?: unknown; payload?: unknown };
    try {
      message = JSON.parse(detail) as typeof message;
    } catch {
      return;
    }
    if (typeof message.event !== "string") return;
    for (const listener of [...(this.listeners.get(message.event)?.values() ?? [])]) {
      try {
        listener(message.payload ?? null);
      } catch (error) {
        console.error(error);
      }
    }
  }
}

let bridge: Bridge | undefined;

function hostBridge(): Bridge {
  if (!isHost()) throw new HostUnavailableError();
  return (bridge ??= new Bridge());
}

/** Calls a host command; resolves with its result, rejects with `HostError` (its text). */
export function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  try {
    return hostBridge().invoke(command, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error as Error);
  }
}

/** Listens to a host event; resolves with the function that stops listening. */
export function listen<T>(event: string, listener: (payload: T) => void): Promise<() => void> {
  try {
    return hostBridge().listen(event, listener as Listener);
  } catch (error) {
    return Promise.reject(error as Error);
  }
}

/** Both primitives as one value, for modules that take the bridge as a parameter. */
export const hostBridgeCalls = { invoke, listen };
