import { spawn } from "node:child_process";
import type { ChildProcess } from "node:child_process";
import { createServer, type Server, type ServerResponse } from "node:http";
import { connect, type AddressInfo, type Socket } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";
import { sleep, waitFor } from "./harness/webdriver";

interface Head {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
  bodyPath: string;
}

/** Loopback server whose routes the tests script; it records when clients go away. */
function startServer(): Promise<{ server: Server; base: string; closed: Set<string> }> {
  const closed = new Set<string>();
  const routes: Record<string, (res: ServerResponse) => void> = {
    "/chunked": (res) => {
      res.writeHead(200, { "x-two": ["a", "b"], "content-type": "text/plain" });
      const parts = ["alpha,", "beta,", "gamma"];
      const next = () =>
        parts.length ? res.write(parts.shift(), () => setTimeout(next, 250)) : res.end();
      next();
    },
    "/missing": (res) => {
      res.writeHead(404, { "content-type": "text/plain" });
      res.end("no such page");
    },
    "/redirect": (res) => {
      res.writeHead(302, { location: "/chunked" });
      res.end();
    },
    "/endless": (res) => {
      res.writeHead(200, { "content-type": "video/mp2t" });
      const block = Buffer.alloc(64 * 1024, 7);
      const pump = () => {
        if (res.destroyed) return;
        if (res.write(block)) setImmediate(pump);
        else res.once("drain", pump);
      };
      res.on("close", () => closed.add("/endless"));
      pump();
    },
    "/cut": (res) => {
      res.writeHead(200, { "content-length": "100000" });
      res.write(Buffer.alloc(1000, 1), () => res.destroy());
    },
  };
  const server = createServer((req, res) => {
    const route = routes[new URL(req.url ?? "/", "http://x").pathname];
    if (route) route(res);
    else res.writeHead(500).end();
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as AddressInfo;
      resolve({ server, base: `http://127.0.0.1:${port}`, closed });
    }),
  );
}

/**
 * An address that never answers: a listener in another process whose event
 * loop is blocked, so it never accepts, with its queue filled by us.
 */
async function blackHole(): Promise<{ url: string; stop: () => void }> {
  const child: ChildProcess = spawn(
    process.execPath,
    [
      "-e",
      `require("net").createServer().listen({ port: 0, host: "127.0.0.1", backlog: 1 }, function () {
         process.stdout.write(this.address().port + "\\n");
         Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0);
       });`,
    ],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  const port = await new Promise<number>((resolve) =>
    child.stdout!.once("data", (d) => resolve(Number(String(d)))),
  );
  const fillers: Socket[] = [];
  for (let i = 0; i < 8; i++) fillers.push(connect(port, "127.0.0.1").on("error", () => undefined));
  await sleep(200);
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => {
      fillers.forEach((s) => s.destroy());
      child.kill("SIGKILL");
    },
  };
}

describe("the HTTP client through the real bridge", () => {
  let app: OndeoApp;
  let base: string;
  let server: Server;
  let closed: Set<string>;

  async function ok<T>(command: string, args: unknown): Promise<T> {
    const result = await app.invoke<T>(command, args);
    if (!result.ok) throw new Error(`${command}: ${result.error}`);
    return result.value;
  }
  async function request(path: string, extra: Record<string, unknown> = {}): Promise<number> {
    return ok<number>("http.fetch", {
      url: base + path,
      method: "GET",
      headers: [],
      connectTimeout: 15000,
      ...extra,
    });
  }
  async function readAll(rid: number): Promise<{ body: string; chunks: number; error?: string }> {
    let body = "";
    let chunks = 0;
    for (;;) {
      const result = await app.invoke<string | null>("http.fetch_read_body", { rid });
      if (!result.ok) return { body, chunks, error: result.error };
      if (result.value === null) return { body, chunks };
      body += Buffer.from(result.value, "base64").toString("latin1");
      chunks++;
    }
  }

  beforeAll(async () => {
    ({ server, base, closed } = await startServer());
    app = await OndeoApp.start();
  });
  afterAll(async () => {
    await app?.close();
    server?.closeAllConnections();
    server?.close();
  });

  it("answers status, headers and final address, and reads a chunked body in pieces", async () => {
    const rid = await request("/redirect");
    const head = await ok<Head>("http.fetch_send", { rid });
    expect(head.status).toBe(200);
    expect(head.url).toBe(`${base}/chunked`);
    expect(head.headers).toContainEqual(["x-two", "a"]);
    expect(head.headers).toContainEqual(["x-two", "b"]);
    const { body, chunks, error } = await readAll(rid);
    expect(error).toBeUndefined();
    expect(body).toBe("alpha,beta,gamma");
    expect(chunks).toBeGreaterThanOrEqual(3);
  });

  it("answers a 404 as a status, not a failure", async () => {
    const rid = await request("/missing");
    const head = await ok<Head>("http.fetch_send", { rid });
    expect([head.status, head.statusText]).toEqual([404, "Not Found"]);
    expect((await readAll(rid)).body).toBe("no such page");
  });

  it("streams a body to the page from the application's origin", async () => {
    const rid = await request("/chunked");
    const head = await ok<Head>("http.fetch_send", { rid });
    const text = await app.executeAsync<string>(
      `const done = arguments[1];
       fetch(arguments[0]).then((r) => r.text()).then(done, (e) => done("error " + e));`,
      head.bodyPath,
    );
    expect(text).toBe("alpha,beta,gamma");
    // handed over once: the same path is gone now
    const again = await app.executeAsync<string>(
      `const done = arguments[1]; fetch(arguments[0]).then((r) => done("status " + r.status), () => done("refused"));`,
      head.bodyPath,
    );
    expect(again).toBe("refused");
  });

  it("gives up after the connect time-out on an address that never answers", async () => {
    const hole = await blackHole();
    try {
      const began = Date.now();
      const rid = await ok<number>("http.fetch", { url: hole.url, connectTimeout: 500 });
      const result = await app.invoke("http.fetch_send", { rid });
      expect(result).toEqual({ ok: false, error: "Connection timed out" });
      expect(Date.now() - began).toBeLessThan(5000);
    } finally {
      hole.stop();
    }
  });

  it("cancelling during the body frees the connection at once", async () => {
    const rid = await request("/endless");
    await ok<Head>("http.fetch_send", { rid });
    expect(typeof (await ok<string>("http.fetch_read_body", { rid }))).toBe("string");
    await ok("http.fetch_cancel_body", { rid });
    await waitFor("the server to see the connection close", () => closed.has("/endless"), 3000);
    expect((await app.invoke("http.fetch_read_body", { rid })).ok).toBe(false);
  });

  it("aborting the page's body stream also frees the connection", async () => {
    closed.clear();
    const rid = await request("/endless");
    const head = await ok<Head>("http.fetch_send", { rid });
    const received = await app.executeAsync<number>(
      `const done = arguments[1];
       const controller = new AbortController();
       fetch(arguments[0], { signal: controller.signal }).then(async (r) => {
         const reader = r.body.getReader();
         let size = 0;
         while (size < 1000000) size += (await reader.read()).value.length;
         controller.abort();
         done(size);
       }).catch((e) => done(-1));`,
      head.bodyPath,
    );
    expect(received).toBeGreaterThanOrEqual(1000000);
    await waitFor("the server to see the connection close", () => closed.has("/endless"), 3000);
  });

  it("reports a server that closes in the middle of the body", async () => {
    const rid = await request("/cut");
    expect((await ok<Head>("http.fetch_send", { rid })).status).toBe(200);
    const { body, error } = await readAll(rid);
    expect(error).toBeTruthy();
    expect(body.length).toBeLessThanOrEqual(1000);
  });

  it("refuses addresses other than http and https", async () => {
    for (const url of ["file:///etc/passwd", "ondeo://app/index.html", "ftp://127.0.0.1/"]) {
      expect(await app.invoke("http.fetch", { url })).toEqual({
        ok: false,
        error: "Only http and https addresses are allowed",
      });
    }
  });
});
