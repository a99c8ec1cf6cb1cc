/**
 * Self-update through the real program: it downloads a signed package from an
 * HTTPS server made by the test, replaces the AppImage named by APPIMAGE,
 * saves its store files, starts the new program and exits. The new program is
 * a stand-in script that notes its start and then runs the real program again,
 * which must become the only instance (not hand its start to the old one).
 *
 * Needs a program configured with -DONDEO_UPDATE_TEST_MODE=ON (it then takes
 * its key, addresses and the test certificate from ONDEO_TEST_UPDATE_*).
 */
import { spawnSync } from "node:child_process";
import {
  chmodSync,
  existsSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { createServer, type Server } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp, ondeoBinary } from "./harness/app";
import { isRunning, waitFor } from "./harness/webdriver";

const PACKAGE = "Ondeo 1.3.0-x86_64.AppImage";

function run(command: string, args: string[]) {
  const result = spawnSync(command, args, { encoding: "utf8" });
  if (result.status !== 0) throw new Error(`${command} failed: ${result.stderr}`);
}

async function httpsServer(dir: string, routes: Record<string, Buffer>): Promise<[Server, string]> {
  run("openssl", [
    "req",
    "-x509",
    "-newkey",
    "ec",
    "-pkeyopt",
    "ec_paramgen_curve:prime256v1",
    "-nodes",
    "-days",
    "1",
    "-subj",
    "/CN=127.0.0.1",
    "-addext",
    "subjectAltName=IP:127.0.0.1",
    "-keyout",
    join(dir, "tls.key"),
    "-out",
    join(dir, "tls.pem"),
  ]);
  const server = createServer(
    { key: readFileSync(join(dir, "tls.key")), cert: readFileSync(join(dir, "tls.pem")) },
    (request, response) => {
      const body = routes[decodeURIComponent(new URL(request.url ?? "/", "https://x").pathname)];
      if (!body) response.writeHead(404).end();
      else response.writeHead(200, { "content-length": body.length }).end(body);
    },
  );
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = server.address();
  return [server, `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`];
}

describe("self-update of an AppImage installation", () => {
  let dir: string;
  let server: Server;
  let origin: string;
  let app: OndeoApp | undefined;
  let newProgramPid = 0;

  beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), "ondeo-e2e-update-"));
    run("minisign", ["-G", "-W", "-p", join(dir, "key.pub"), "-s", join(dir, "key.sec")]);
    const newProgram = `#!/bin/sh\necho $$ > "$ONDEO_E2E_MARKER"\nexec "$ONDEO_E2E_PROGRAM"\n`;
    writeFileSync(join(dir, "package"), newProgram);
    run("minisign", [
      "-S",
      "-s",
      join(dir, "key.sec"),
      "-m",
      join(dir, "package"),
      "-t",
      "Ondeo 1.3.0",
    ]);
    // Only the download site has the package: the update server's copy answers 404.
    [server, origin] = await httpsServer(dir, { [`/dl/${PACKAGE}`]: Buffer.from(newProgram) });
  });

  afterAll(async () => {
    if (newProgramPid > 0 && isRunning(newProgramPid)) process.kill(newProgramPid, "SIGTERM");
    await app?.close().catch(() => undefined);
    await new Promise((resolve) => server?.close(resolve));
    rmSync(dir, { recursive: true, force: true });
  });

  it("installs the signed package, saves the stores and hands over to the new program", async (context) => {
    const appimage = join(dir, "Ondeo.AppImage");
    writeFileSync(appimage, "old program");
    chmodSync(appimage, 0o755);
    const marker = join(dir, "new-program-started");
    const server = `${origin}/srv`;
    app = await OndeoApp.start({
      env: {
        APPIMAGE: appimage,
        ONDEO_TEST_UPDATE_PUBLIC_KEY: readFileSync(join(dir, "key.pub")).toString("base64"),
        ONDEO_TEST_UPDATE_CA: join(dir, "tls.pem"),
        ONDEO_TEST_UPDATE_SERVER_URL: server,
        ONDEO_TEST_DOWNLOAD_SITE_URL: `${origin}/dl`,
        ONDEO_E2E_MARKER: marker,
        ONDEO_E2E_PROGRAM: ondeoBinary,
      },
    });
    const addresses = await app.invoke<{ server: string }>("update.addresses");
    if (!addresses.ok || addresses.value.server !== server) {
      context.skip("the program was not configured with -DONDEO_UPDATE_TEST_MODE=ON");
      return;
    }
    expect(await app.invoke("desktop_update_kind")).toEqual({ ok: true, value: "linux-x86_64" });

    // A change the program holds in memory only: the hand-over must write it.
    const rid = await app.invoke<number>("store.load", {
      path: "ondeo-search.bin",
      options: { autoSave: false, defaults: {} },
    });
    if (!rid.ok) throw new Error(rid.error);
    expect(
      (
        await app.invoke("store.set", {
          rid: rid.value,
          key: "recent",
          value: ["avant la mise à jour"],
        })
      ).ok,
    ).toBe(true);

    const oldPid = app.pid;
    const encoded = encodeURIComponent(PACKAGE);
    const signature = readFileSync(join(dir, "package.minisig")).toString("base64");
    // The answer may never come: the program ends right after giving it.
    void app
      .invoke("install_desktop_update", {
        urls: [`${server}/app/${encoded}`, `${origin}/dl/${encoded}`],
        signature,
      })
      .catch(() => undefined);

    await waitFor("the new program to start", () => existsSync(marker), 30_000);
    newProgramPid = Number(readFileSync(marker, "utf8").trim());
    await app.waitForExit(oldPid, 30_000);

    expect(readFileSync(appimage, "utf8")).toContain('exec "$ONDEO_E2E_PROGRAM"');
    expect(statSync(appimage).mode & 0o777).toBe(0o755);
    expect(existsSync(join(dir, "Ondeo.new"))).toBe(false);
    const saved = JSON.parse(
      readFileSync(join(app.dataHome, "ch.mirsel.ondeo", "ondeo-search.bin"), "utf8"),
    );
    expect(saved).toEqual({ recent: ["avant la mise à jour"] });

    // The new program stays: it became the only instance instead of being turned away.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    expect(isRunning(newProgramPid)).toBe(true);
  });
});
