/**
 * A small WebDriver client over plain HTTP for WebKitWebDriver, which starts
 * the program itself (capability `webkitgtk:browserOptions`).
 */
import { spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";
import { readFileSync, readdirSync } from "node:fs";

const W3C_ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export interface ElementRef {
  [W3C_ELEMENT]: string;
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Polls `check` until it returns a value other than undefined/false, or fails after `timeoutMs`. */
export async function waitFor<T>(
  what: string,
  check: () => Promise<T | undefined | false> | T | undefined | false,
  timeoutMs = 15000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await check();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline)
      throw new Error(`Timed out waiting for ${what}${lastError ? `: ${String(lastError)}` : ""}`);
    await sleep(100);
  }
}

/** Child process ids of `pid` (Linux). */
export function childPids(pid: number): number[] {
  const children: number[] = [];
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").trim();
      if (text) children.push(...text.split(/\s+/).map(Number));
    }
  } catch {
    // the process is gone
  }
  return children;
}

export function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return !/^\d+ \(.*\) [ZX]/.test(stat); // zombies have ended
  } catch {
    return false;
  }
}

export class WebDriverError extends Error {}

export class WebDriverSession {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    readonly id: string,
    readonly driverLog: string[],
  ) {}

  /** Starts WebKitWebDriver with `env` (inherited by the program) and opens a session on `binary`. */
  static async start(binary: string, env: NodeJS.ProcessEnv): Promise<WebDriverSession> {
    const port = await freePort();
    const driverLog: string[] = [];
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
      env,
      stdio: ["ignore", "pipe", "pipe"],
    });
    driver.stdout?.on("data", (chunk: Buffer) => driverLog.push(chunk.toString()));
    driver.stderr?.on("data", (chunk: Buffer) => driverLog.push(chunk.toString()));
    const base = `http://127.0.0.1:${port}`;
    await waitFor("WebKitWebDriver", async () => (await fetch(`${base}/status`)).ok, 10000);
    const created = await request(base, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    });
    const sessionId = (created as { sessionId: string }).sessionId;
    return new WebDriverSession(driver, base, sessionId, driverLog);
  }

  get driverPid(): number {
    return this.driver.pid ?? -1;
  }

  command<T>(method: string, path: string, body?: unknown): Promise<T> {
    return request(this.base, method, `/session/${this.id}${path}`, body) as Promise<T>;
  }

  /** Runs `script` (a function body) in the current frame; returns its result. */
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.command<T>("POST", "/execute/sync", { script, args });
  }

  /** Runs an async function body; the script's last argument is the callback. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.command<T>("POST", "/execute/async", { script, args });
  }

  navigate(url: string) {
    return this.command<null>("POST", "/url", { url });
  }

  url() {
    return this.command<string>("GET", "/url");
  }

  windowHandles() {
    return this.command<string[]>("GET", "/window/handles");
  }

  findElement(css: string) {
    return this.command<ElementRef>("POST", "/element", { using: "css selector", value: css });
  }

  switchToFrame(frame: ElementRef | null) {
    return this.command<null>("POST", "/frame", { id: frame });
  }

  closeWindow() {
    return this.command<string[]>("DELETE", "/window");
  }

  async screenshotPng(): Promise<Buffer> {
    return Buffer.from(await this.command<string>("GET", "/screenshot"), "base64");
  }

  setWindowRect(rect: { width: number; height: number }) {
    return this.command<unknown>("POST", "/window/rect", rect);
  }

  setTimeouts(scriptMs: number) {
    return this.command<null>("POST", "/timeouts", { script: scriptMs });
  }

  /** Ends the session (if still open) and the driver. */
  async stop(): Promise<void> {
    try {
      await request(this.base, "DELETE", `/session/${this.id}`);
    } catch {
      // the program may already be gone
    }
    this.driver.kill("SIGTERM");
    await new Promise((resolve) => {
      if (this.driver.exitCode !== null || this.driver.signalCode !== null) resolve(null);
      else this.driver.once("exit", resolve);
    });
  }
}

async function request(
  base: string,
  method: string,
  path: string,
  body?: unknown,
): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let parsed: { value?: unknown };
  try {
    parsed = JSON.parse(text) as { value?: unknown };
  } catch {
    throw new WebDriverError(`${method} ${path}: HTTP ${response.status} ${text.slice(0, 200)}`);
  }
  const value = parsed.value as { error?: string; message?: string } | undefined;
  if (!response.ok) {
    throw new WebDriverError(
      `${method} ${path}: ${value?.error ?? response.status} ${value?.message ?? ""}`,
    );
  }
  return parsed.value ?? null;
}
