/**
 * Starts the real program under the WebDriver and offers what end-to-end tests
 * need: the page, the bridge, screenshots, and the program's process.
 */
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { childPids, isRunning, waitFor, WebDriverSession } from "./webdriver";

/** The program under test: ONDEO_BINARY, else build/ondeo of this checkout. */
export const ondeoBinary = resolve(process.env.ONDEO_BINARY ?? "build/ondeo");

/** Where screenshots go: ONDEO_E2E_OUT, else build/e2e-output. */
export const outputDir = resolve(process.env.ONDEO_E2E_OUT ?? "build/e2e-output");

export const APP_ORIGIN = "ondeo://app";

export interface StartOptions {
  /** Another executable than `ondeoBinary` (e.g. a test-only twin). */
  binary?: string;
  /** Extra environment for the program (e.g. PATH with fake launchers). */
  env?: Record<string, string>;
  /** Reuse these directories instead of fresh temporary ones. */
  dataHome?: string;
  cacheHome?: string;
}

/** What a bridge call answered: the value or the host's error text. */
export type BridgeResult<T = unknown> = { ok: true; value: T } | { ok: false; error: string };

/**
 * Calls the bridge from the page exactly as the interface's bridge module
 * does (DOM events to the host's glue), with `detail` as the raw request.
 * Runs in the browser; kept as text so it has no access to Node.
 */
const RAW_CALL_SCRIPT = `
const [detail, done] = arguments;
const id = String(Math.floor(Math.random() * 1e9) + 1);
const timer = setTimeout(() => done({ ok: false, error: "no answer" }), 20000);
const onReply = (event) => {
  const text = event.detail;
  if (typeof text !== "string" || !text.startsWith(id + "\\n")) return;
  document.removeEventListener("ondeo:reply", onReply);
  clearTimeout(timer);
  done(JSON.parse(text.slice(id.length + 1)));
};
document.addEventListener("ondeo:reply", onReply);
document.dispatchEvent(new CustomEvent("ondeo:request", { detail: id + "\\n" + detail }));
`;

export class OndeoApp {
  private constructor(
    readonly session: WebDriverSession,
    readonly dataHome: string,
    readonly cacheHome: string,
    readonly env: NodeJS.ProcessEnv,
    private readonly ownsDirs: boolean,
  ) {}

  /** Starts the program with temporary XDG_DATA_HOME / XDG_CACHE_HOME and waits for the page. */
  static async start(options: StartOptions = {}): Promise<OndeoApp> {
    const root = mkdtempSync(join(tmpdir(), "ondeo-e2e-"));
    const dataHome = options.dataHome ?? join(root, "data");
    const cacheHome = options.cacheHome ?? join(root, "cache");
    mkdirSync(dataHome, { recursive: true });
    mkdirSync(cacheHome, { recursive: true });
    const env = {
      ...process.env,
      XDG_DATA_HOME: dataHome,
      XDG_CACHE_HOME: cacheHome,
      GTK_USE_PORTAL: "0",
      NO_AT_BRIDGE: "1",
      ...options.env,
    };
    const session = await WebDriverSession.start(options.binary ?? ondeoBinary, env);
    const app = new OndeoApp(session, dataHome, cacheHome, env, !options.dataHome);
    await session.setTimeouts(30000);
    await app.waitForPage();
    return app;
  }

  /** The program's process id (the WebDriver's child). */
  get pid(): number {
    return childPids(this.session.driverPid)[0] ?? -1;
  }

  /** Waits until the interface has rendered its first screen. */
  waitForPage(selector = "[data-testid=app-ready]"): Promise<true> {
    return waitFor(`page ${selector}`, () =>
      this.session.execute<boolean>(
        `return document.querySelector(arguments[0]) !== null;`,
        selector,
      ),
    );
  }

  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.execute<T>(script, ...args);
  }

  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.session.executeAsync<T>(script, ...args);
  }

  /** Calls a host command through the real bridge. */
  invoke<T = unknown>(command: string, args: unknown = {}): Promise<BridgeResult<T>> {
    return this.sendRaw<T>(JSON.stringify({ cmd: command, args }));
  }

  /** Sends a request text as it is (for malformed or oversized requests). */
  sendRaw<T = unknown>(requestText: string): Promise<BridgeResult<T>> {
    return this.session.executeAsync<BridgeResult<T>>(RAW_CALL_SCRIPT, requestText);
  }

  /** Starts collecting host events named `event` in the page (see `events`). */
  async listen(event: string): Promise<void> {
    await this.execute(
      `const name = arguments[0];
       window.__e2eEvents ??= {};
       window.__e2eEvents[name] ??= [];
       if (!window.__e2eListening) {
         window.__e2eListening = true;
         document.addEventListener("ondeo:event", (e) => {
           const message = JSON.parse(e.detail);
           (window.__e2eEvents[message.event] ??= []).push(message.payload);
         });
       }`,
      event,
    );
    const handler = Math.floor(Math.random() * 1e9);
    const result = await this.invoke("event.listen", { event, handler });
    if (!result.ok) throw new Error(result.error);
  }

  /** Payloads of `event` received so far. */
  events<T = unknown>(event: string): Promise<T[]> {
    return this.execute<T[]>(`return (window.__e2eEvents ?? {})[arguments[0]] ?? [];`, event);
  }

  /**
   * Saves a PNG of the window as <outputDir>/<name>.png and returns its path.
   * The WebDriver's own capture sometimes never answers under a loaded
   * virtual display; then the whole screen is captured with ImageMagick.
   */
  async screenshot(name: string): Promise<string> {
    mkdirSync(outputDir, { recursive: true });
    const file = join(outputDir, `${name.replace(/[^\w.-]+/g, "_")}.png`);
    const timeout = new Promise<undefined>((resolve) => setTimeout(resolve, 10000));
    const png = await Promise.race([this.session.screenshotPng().catch(() => undefined), timeout]);
    if (png) writeFileSync(file, png);
    else execFileSync("import", ["-window", "root", file], { env: this.env, stdio: "ignore" });
    return file;
  }

  /** Waits for the program's process to end. */
  async waitForExit(pid: number, timeoutMs = 15000): Promise<void> {
    await waitFor(`process ${pid} to end`, () => !isRunning(pid), timeoutMs);
  }

  /** Ends the session and the program, and removes the temporary directories. */
  async close(): Promise<void> {
    const pid = this.pid;
    await this.session.stop();
    if (pid > 0) await this.waitForExit(pid).catch(() => process.kill(pid, "SIGKILL"));
    if (this.ownsDirs) {
      rmSync(join(this.dataHome, ".."), { recursive: true, force: true });
    }
  }
}
