/**
 * Self-update through the real program: it downloads a signed package from an HTTPS server made
 * by the test, replaces the AppImage named by APPIMAGE, saves its store files, starts the new
 * program and exits. The new program is a stand-in script that notes its start and then runs the
 * real program again, which must become the only instance (not hand its start to the old one).
 *
 * Runs ondeo-update-test, the test-only twin built beside the program: the same code, except that
 * its update settings obey ONDEO_TEST_UPDATE_* (key, addresses, the test's certificate).
 */
import { spawnSync } from "node:child_process";
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { createServer, type Server } from "node:https";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp, ondeoBinary } from "./harness/app";
import { LoopbackServer } from "./harness/loopback";
import { isRunning, sleep, waitFor } from "./harness/webdriver";
import { Keyboard } from "./shellDriver";

const updateTestBinary = resolve(
  process.env.ONDEO_UPDATE_TEST_BINARY ?? join(dirname(ondeoBinary), "ondeo-update-test"),
);

const PACKAGE = "Ondeo 1.3.0-x86_64.AppImage";
const NEW_PROGRAM = `#!/bin/sh\necho $$ > "$ONDEO_E2E_MARKER"\nexec "$ONDEO_E2E_PROGRAM"\n`;
const MEMORY_ONLY_VALUE = ["avant la mise à jour"];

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

/** A value the program holds in memory only: the hand-over must write it. */
async function holdInMemoryOnly(app: OndeoApp): Promise<void> {
  const rid = await app.invoke<number>("store.load", {
    path: "ondeo-search.bin",
    options: { autoSave: false, defaults: {} },
  });
  if (!rid.ok) throw new Error(rid.error);
  const set = await app.invoke("store.set", {
    rid: rid.value,
    key: "recent",
    value: MEMORY_ONLY_VALUE,
  });
  expect(set.ok).toBe(true);
}

function savedStore(app: OndeoApp, name: string): unknown {
  return JSON.parse(readFileSync(join(app.dataHome, "ch.mirsel.ondeo", name), "utf8"));
}

describe.skipIf(!existsSync(updateTestBinary))("self-update of an AppImage installation", () => {
  let dir: string;
  let server: Server;
  let origin: string;
  let manifestServer: LoopbackServer;
  let signature: string;
  let app: OndeoApp | undefined;
  let newProgramPid = 0;

  beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), "ondeo-e2e-update-"));
    run("minisign", ["-G", "-W", "-p", join(dir, "key.pub"), "-s", join(dir, "key.sec")]);
    writeFileSync(join(dir, "package"), NEW_PROGRAM);
    run("minisign", [
      "-S",
      "-s",
      join(dir, "key.sec"),
      "-m",
      join(dir, "package"),
      "-t",
      "Ondeo 1.3.0",
    ]);
    signature = readFileSync(join(dir, "package.minisig")).toString("base64");
    // Only the download site has the package: the update server's copy answers 404.
    [server, origin] = await httpsServer(dir, { [`/dl/${PACKAGE}`]: Buffer.from(NEW_PROGRAM) });
    const manifest = {
      version: "1.3.0",
      notes: { fr: "• Guide plus rapide\n• Corrections", en: "- Faster guide" },
      desktop: { "linux-x86_64": { file: PACKAGE, signature } },
    };
    manifestServer = await LoopbackServer.start({
      "/srv/app/latest.json": { type: "application/json", body: JSON.stringify(manifest) },
    });
  });

  // The new program holds the single-instance name: it must be gone before the next start.
  afterEach(async () => {
    if (newProgramPid > 0 && isRunning(newProgramPid)) {
      process.kill(newProgramPid, "SIGTERM");
      await waitFor("the new program to end", () => !isRunning(newProgramPid), 15_000);
    }
    newProgramPid = 0;
    await app?.close().catch(() => undefined);
    app = undefined;
  });

  afterAll(async () => {
    await manifestServer?.close();
    await new Promise((resolve) => server?.close(resolve));
    rmSync(dir, { recursive: true, force: true });
  });

  /** Starts the twin as an AppImage installation in a folder of its own. */
  async function startInstalled(name: string, updateServer: string) {
    mkdirSync(join(dir, name));
    const appimage = join(dir, name, "Ondeo.AppImage");
    writeFileSync(appimage, "old program");
    chmodSync(appimage, 0o755);
    const marker = join(dir, name, "new-program-started");
    app = await OndeoApp.start({
      binary: updateTestBinary,
      env: {
        APPIMAGE: appimage,
        ONDEO_TEST_UPDATE_PUBLIC_KEY: readFileSync(join(dir, "key.pub")).toString("base64"),
        ONDEO_TEST_UPDATE_CA: join(dir, "tls.pem"),
        ONDEO_TEST_UPDATE_SERVER_URL: updateServer,
        ONDEO_TEST_DOWNLOAD_SITE_URL: `${origin}/dl`,
        ONDEO_E2E_MARKER: marker,
        ONDEO_E2E_PROGRAM: updateTestBinary,
      },
    });
    const addresses = await app.invoke<{ server: string }>("update.addresses");
    expect(addresses).toEqual({
      ok: true,
      value: { server: updateServer, downloads: `${origin}/dl` },
    });
    return { app, appimage, marker, oldPid: app.pid };
  }

  /** The AppImage now holds the new program, which started and stays; the old one ended. */
  async function expectHandedOver(installed: Awaited<ReturnType<typeof startInstalled>>) {
    await waitFor("the new program to start", () => existsSync(installed.marker), 30_000);
    newProgramPid = Number(readFileSync(installed.marker, "utf8").trim());
    await installed.app.waitForExit(installed.oldPid, 30_000);

    expect(readFileSync(installed.appimage, "utf8")).toBe(NEW_PROGRAM);
    expect(statSync(installed.appimage).mode & 0o777).toBe(0o755);
    expect(existsSync(join(dirname(installed.appimage), "Ondeo.new"))).toBe(false);
    expect(savedStore(installed.app, "ondeo-search.bin")).toEqual({ recent: MEMORY_ONLY_VALUE });

    // It became the only instance instead of being turned away.
    await sleep(3000);
    expect(isRunning(newProgramPid)).toBe(true);
  }

  it("installs the signed package, saves the stores and hands over to the new program", async () => {
    const installed = await startInstalled("bridge", `${origin}/srv`);
    expect(await installed.app.invoke("desktop_update_kind")).toEqual({
      ok: true,
      value: "linux-x86_64",
    });
    await holdInMemoryOnly(installed.app);

    const encoded = encodeURIComponent(PACKAGE);
    // The answer may never come: the program ends right after giving it.
    void installed.app
      .invoke("install_desktop_update", {
        urls: [`${origin}/srv/app/${encoded}`, `${origin}/dl/${encoded}`],
        signature,
      })
      .catch(() => undefined);
    await expectHandedOver(installed);
  });

  // The interface's HTTP client trusts the system's certificates only, so this update server
  // speaks plain http: its package address is skipped without a request and the package comes
  // from the download site over https.
  it("offers the manifest's version in the dialog and installs it from the keyboard", async () => {
    const installed = await startInstalled("dialog", `${manifestServer.origin}/srv`);
    const { app } = installed;
    await app.execute(
      `const state = window.__ondeoState.getState();
       state.setLocale("fr");
       state.setQuickStartDone(true);`,
    );
    await waitFor("self-update to be supported", () =>
      app.execute<boolean>(`return window.__ondeoUpdates?.getState().supported === true;`),
    );
    await holdInMemoryOnly(app);

    // The check the program runs by itself 15 s after start, without the wait.
    await app.execute(`void window.__ondeoUpdates.getState().check(false);`);
    await app.waitForPage(".update-dialog");
    const dialog = await app.execute<{ texts: string[]; focused: string }>(
      `const dialog = document.querySelector(".update-dialog");
       return {
         texts: [...dialog.querySelectorAll("h2, li, p, button")].map((e) => e.textContent.trim()),
         focused: dialog.contains(document.activeElement) ? document.activeElement.textContent : "",
       };`,
    );
    expect(dialog).toEqual({
      texts: [
        "Ondeo 1.3.0 est disponible",
        "• Guide plus rapide",
        "• Corrections",
        "Installer",
        "Plus tard",
        "Ondeo se ferme, s’installe et se rouvre tout seul ; vos réglages et profils sont conservés.",
      ],
      focused: "Installer",
    });

    await new Keyboard(app).press("Enter");
    await expectHandedOver(installed);
    const state = savedStore(app, "ondeo-state.bin") as { state: string };
    expect(JSON.parse(state.state)).toMatchObject({ locale: "fr", quickStartDone: true });
  });
});
