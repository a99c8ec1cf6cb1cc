import {
  mkdirSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
  mkdtempSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";

const APP_DIR = "ch.mirsel.ondeo";
const noOptions = { autoSave: false, defaults: {} };

async function ok<T>(app: OndeoApp, command: string, args: unknown = {}): Promise<T> {
  const result = await app.invoke<T>(command, args);
  if (!result.ok) throw new Error(`${command}: ${result.error}`);
  return result.value;
}

describe("store files through the real bridge", () => {
  let app: OndeoApp;
  let dir: string;
  beforeAll(async () => {
    app = await OndeoApp.start();
    dir = join(app.dataHome, APP_DIR);
  });
  afterAll(async () => {
    await app?.close();
  });

  it("opens, changes, saves, closes and reopens a store file", async () => {
    const rid = await ok<number>(app, "store.load", {
      path: "ondeo-search.bin",
      options: noOptions,
    });
    expect(await ok(app, "store.damage", { rid })).toBeNull();
    expect(await ok(app, "store.get", { rid, key: "recent" })).toEqual([null, false]);
    await ok(app, "store.set", { rid, key: "recent", value: ["Météo", 'say "hi"\n'] });
    await ok(app, "store.set", { rid, key: "n", value: 1.5 });
    expect(await ok(app, "store.keys", { rid })).toEqual(["n", "recent"]);
    expect(await ok(app, "store.length", { rid })).toBe(2);
    expect(await ok(app, "store.load", { path: "ondeo-search.bin", options: noOptions })).toBe(rid);
    await ok(app, "store.save", { rid });

    const file = join(dir, "ondeo-search.bin");
    expect(readFileSync(file, "utf8")).toBe(
      '{\n  "n": 1.5,\n  "recent": [\n    "Météo",\n    "say \\"hi\\"\\n"\n  ]\n}',
    );
    expect(statSync(file).mode & 0o777).toBe(0o600);
    expect(statSync(dir).mode & 0o777).toBe(0o700);

    await ok(app, "resources.close", { rid });
    expect(await app.invoke("store.get", { rid, key: "n" })).toEqual({
      ok: false,
      error: `Invalid store handle ${rid}`,
    });
    const again = await ok<number>(app, "store.load", {
      path: "ondeo-search.bin",
      options: noOptions,
    });
    expect(await ok(app, "store.get", { rid: again, key: "recent" })).toEqual([
      ["Météo", 'say "hi"\n'],
      true,
    ]);
  });

  it("keeps a value the size of a large film catalog's saved copy", async () => {
    // 70 MB of text built in the page, as the catalog cache sends it: more than one request
    // used to be allowed to carry.
    await app.session.setTimeouts(120_000);
    const answers = await app.executeAsync<unknown[]>(`const done = arguments[0];
      const call = (id, request) => new Promise((resolve) => {
        const onReply = (e) => {
          if (!e.detail.startsWith(id + "\\n")) return;
          document.removeEventListener("ondeo:reply", onReply);
          resolve(JSON.parse(e.detail.slice(id.length + 1)));
        };
        document.addEventListener("ondeo:reply", onReply);
        document.dispatchEvent(new CustomEvent("ondeo:request", { detail: id + "\\n" + request }));
      });
      (async () => {
        const rid = (await call("81", JSON.stringify({ cmd: "store.load",
          args: { path: "catalog-big-movies.json", options: { autoSave: false, defaults: {} } } }))).value;
        const data = "[" + '{"name":"Film"},'.repeat(4_400_000) + "{}]";
        const set = await call("82", JSON.stringify({ cmd: "store.set",
          args: { rid, key: "catalog", value: { data } } }));
        const saved = await call("83", JSON.stringify({ cmd: "store.save", args: { rid } }));
        const back = await call("84", JSON.stringify({ cmd: "store.get", args: { rid, key: "catalog" } }));
        done([set, saved, back.value[0].data.length === data.length]);
      })();`);
    expect(answers).toEqual([{ ok: true, value: null }, { ok: true, value: null }, true]);
    expect(statSync(join(dir, "catalog-big-movies.json")).size).toBeGreaterThan(70_000_000);
  });

  it("broadcasts a change event for every set, delete and cleared key", async () => {
    await app.listen("store://change");
    const rid = await ok<number>(app, "store.load", { path: "events.bin", options: noOptions });
    await ok(app, "store.set", { rid, key: "a", value: { x: 1 } });
    expect(await ok(app, "store.delete", { rid, key: "missing" })).toBe(false);
    expect(await ok(app, "store.delete", { rid, key: "a" })).toBe(true);
    await ok(app, "store.set", { rid, key: "b", value: 2 });
    await ok(app, "store.clear", { rid });
    const path = join(dir, "events.bin");
    const events = await app.events("store://change");
    expect(events.filter((e) => (e as { resourceId: number }).resourceId === rid)).toEqual([
      { path, resourceId: rid, key: "a", value: { x: 1 }, exists: true },
      { path, resourceId: rid, key: "a", value: null, exists: false },
      { path, resourceId: rid, key: "b", value: 2, exists: true },
      { path, resourceId: rid, key: "b", value: null, exists: false },
    ]);
  });

  it("refuses the operations the page does not use and names outside the data folder", async () => {
    for (const command of [
      "store.has",
      "store.entries",
      "store.reload",
      "store.reset",
      "store.get_store",
    ]) {
      expect(await app.invoke(command, { rid: 1, key: "k", path: "x" })).toEqual({
        ok: false,
        error: `Command ${command} not allowed by ACL`,
      });
    }
    for (const path of ["../outside.bin", "/tmp/x.bin", "a/b.bin"]) {
      const result = await app.invoke("store.load", { path, options: noOptions });
      expect(result).toEqual({
        ok: false,
        error: "Invalid store name: only letters, digits, '.', '_' and '-'",
      });
    }
    expect(await app.invoke("store.set", { rid: 1, key: "k" })).toEqual({
      ok: false,
      error: "command store.set missing required key value",
    });
  });
});

describe("store files across a restart", () => {
  it("moves a damaged file aside, reports it, and rewrites open stores at exit", async () => {
    const root = mkdtempSync(join(tmpdir(), "ondeo-e2e-store-"));
    const dataHome = join(root, "data");
    const dir = join(dataHome, APP_DIR);
    mkdirSync(dir, { recursive: true });
    const damaged = '{"state": "{\\"profiles\\": [';
    writeFileSync(join(dir, "ondeo-state.bin"), damaged);
    writeFileSync(join(dir, "ondeo-sync.bin"), '{"config":{"a":1}}');
    try {
      const app = await OndeoApp.start({ dataHome, cacheHome: join(root, "cache") });
      const state = await ok<number>(app, "store.load", {
        path: "ondeo-state.bin",
        options: noOptions,
      });
      const damage = await ok<{ problem: string; movedTo: string }>(app, "store.damage", {
        rid: state,
      });
      expect(damage.problem).toMatch(/at byte \d+/);
      expect(damage.movedTo).toMatch(/^ondeo-state\.bin\.damaged-\d{8}T\d{6}\.\d{3}Z$/);
      expect(readFileSync(join(dir, damage.movedTo), "utf8")).toBe(damaged);
      expect(await ok(app, "store.length", { rid: state })).toBe(0);
      await ok(app, "store.load", { path: "ondeo-sync.bin", options: noOptions });

      const pid = app.pid;
      await app.session.closeWindow().catch(() => undefined);
      await app.waitForExit(pid);
      await app.close();

      // Every open store is written at exit, in the pretty form; the damaged copy stays.
      expect(readFileSync(join(dir, "ondeo-state.bin"), "utf8")).toBe("{}");
      expect(readFileSync(join(dir, "ondeo-sync.bin"), "utf8")).toBe(
        '{\n  "config": {\n    "a": 1\n  }\n}',
      );
      const storeFiles = readdirSync(dir).filter((name) => name.startsWith("ondeo-"));
      expect(storeFiles.sort()).toEqual(
        ["ondeo-state.bin", damage.movedTo, "ondeo-sync.bin"].sort(),
      );

      const again = await OndeoApp.start({ dataHome, cacheHome: join(root, "cache") });
      try {
        const rid = await ok<number>(again, "store.load", {
          path: "ondeo-sync.bin",
          options: noOptions,
        });
        expect(await ok(again, "store.get", { rid, key: "config" })).toEqual([{ a: 1 }, true]);
        const stateAgain = await ok<number>(again, "store.load", {
          path: "ondeo-state.bin",
          options: noOptions,
        });
        expect(await ok(again, "store.damage", { rid: stateAgain })).toBeNull();
      } finally {
        await again.close();
      }
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  });
});
