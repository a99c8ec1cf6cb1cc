// The application state saved in "ondeo-state.bin" and restored by the real window across a
// restart with the same data directory.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";
import { waitFor } from "./harness/webdriver";

const APP_DIR = "ch.mirsel.ondeo";
const BANNER =
  "La sauvegarde locale est indisponible. Vos modifications risquent de ne pas être conservées.";

interface Flags {
  hydrated: boolean;
  storageError: boolean;
}

/** The persistence flags once hydration is over; null when the page does not restore state. */
async function hydration(app: OndeoApp): Promise<Flags | null> {
  const present = await app.execute<boolean>("return window.__ondeoPersistence !== undefined;");
  if (!present) return null;
  await waitFor("hydration", () =>
    app.execute<boolean>("return window.__ondeoPersistence.getState().hydrated;"),
  );
  return app.execute<Flags>("return window.__ondeoPersistence.getState();");
}

/** Calls actions of the page's state container; `script` sees the state as `s`. */
function act(app: OndeoApp, script: string): Promise<unknown> {
  return app.execute(`const s = window.__ondeoState.getState(); ${script}`);
}

async function restart(app: OndeoApp, dataHome: string, cacheHome: string): Promise<OndeoApp> {
  const pid = app.pid;
  await app.session.closeWindow().catch(() => undefined);
  await app.waitForExit(pid);
  await app.close();
  return OndeoApp.start({ dataHome, cacheHome });
}

describe("application state across restarts", () => {
  let root: string;
  let dataHome: string;
  let cacheHome: string;
  let stateFile: string;
  beforeAll(() => {
    root = mkdtempSync(join(tmpdir(), "ondeo-e2e-state-"));
    dataHome = join(root, "data");
    cacheHome = join(root, "cache");
    stateFile = join(dataHome, APP_DIR, "ondeo-state.bin");
  });
  afterAll(() => rmSync(root, { recursive: true, force: true }));

  it("saves changes and finds them restored after a restart", async (context) => {
    let app = await OndeoApp.start({ dataHome, cacheHome });
    try {
      const flags = await hydration(app);
      if (!flags) return context.skip("the page does not restore the application state yet");
      expect(flags).toEqual({ hydrated: true, storageError: false });

      await act(
        app,
        `s.toggleFavorite(42);
         s.setLocale("de");
         s.saveViewer({ id: "n-b", name: "Bea", color: 2, kids: false, at: 1 });
         s.saveResumePosition("p:movie:7", 120, 6000);`,
      );
      await waitFor(
        "the state file",
        () => existsSync(stateFile) && readFileSync(stateFile, "utf8").includes("Bea"),
      );

      app = await restart(app, dataHome, cacheHome);
      expect(await hydration(app)).toEqual({ hydrated: true, storageError: false });
      const restored = await act(
        app,
        `return { favorites: s.favorites, locale: s.locale, lang: document.documentElement.lang,
                  viewers: s.viewers.map((v) => v.name), position: s.resumePositions["p:movie:7"]?.time };`,
      );
      expect(restored).toEqual({
        favorites: [42],
        locale: "de",
        lang: "de",
        viewers: ["", "Bea"],
        position: 120,
      });
    } finally {
      await app.close();
    }
  });

  it("leaves a document of another version untouched and shows the banner", async (context) => {
    const document = JSON.stringify({ version: 2, favorites: [1, 2, 3] });
    const content = `{\n  "state": ${JSON.stringify(document)}\n}`;
    mkdirSync(join(dataHome, APP_DIR), { recursive: true });
    writeFileSync(stateFile, content);

    const app = await OndeoApp.start({ dataHome, cacheHome });
    try {
      const flags = await hydration(app);
      if (!flags) return context.skip("the page does not restore the application state yet");
      expect(flags).toEqual({ hydrated: true, storageError: true });
      await waitFor("the storage banner", () =>
        app.execute<boolean>("return document.body.innerText.includes(arguments[0]);", BANNER),
      );
      expect(await act(app, "return s.favorites;")).toEqual([]);
      await act(app, "s.toggleFavorite(9); s.setLocale('it');");
      await app.screenshot("state-unsupported-version");
      const pid = app.pid;
      await app.session.closeWindow().catch(() => undefined);
      await app.waitForExit(pid);
    } finally {
      await app.close();
    }
    expect(readFileSync(stateFile, "utf8")).toBe(content);
  });
});
