/**
 * Catalog loading in the real window against the test portal on loopback: a subscription typed
 * with the keyboard, the three catalogs loading with progress, the saved copies read back by a
 * second start, edits that do and do not reset the catalog, a switch during a download, the
 * portal's faults, and the removal that empties the saved copies.
 */
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startPortal, type Portal } from "../../tools/portal/server";
import { OndeoApp } from "./harness/app";
import { sleep, waitFor } from "./harness/webdriver";
import { Keyboard } from "./shellDriver";

const SIZES = { films: 300, series: 60, channels: 120 };
const KINDS = [
  { kind: "live", view: "live", list: "get_live_streams", categories: "get_live_categories" },
  { kind: "movies", view: "movies", list: "get_vod_streams", categories: "get_vod_categories" },
  { kind: "series", view: "series", list: "get_series", categories: "get_series_categories" },
] as const;
const LOAD_FAILED =
  "Impossible de charger les données. Vérifiez le serveur, les identifiants et la connexion.";
const UNEXPECTED = "Réponse inattendue du serveur.";

let portal: Portal;
let root: string;
let app: OndeoApp | undefined;

const dataHome = () => join(root, "data");
const current = () => {
  if (!app) throw new Error("The program is not running");
  return app;
};
const start = async () => {
  await stop();
  app = await OndeoApp.start({ dataHome: dataHome(), cacheHome: join(root, "cache") });
  return app;
};
const stop = async () => {
  await app?.close();
  app = undefined;
};

/** Runs `body` (a function body) against the application state in the page. */
const onState = <T>(body: string, ...args: unknown[]) =>
  current().execute<T>(`const state = window.__ondeoState.getState();\n${body}`, ...args);

const shownItems = () =>
  current().execute<number>(
    `return document.querySelectorAll("[data-tv-region=content] [data-catalog-index]").length;`,
  );
const present = (selector: string) =>
  current().execute<boolean>(`return document.querySelector(arguments[0]) !== null;`, selector);
const textOf = (selector: string) =>
  current().execute<string | null>(
    `const e = document.querySelector(arguments[0]); return e ? e.textContent : null;`,
    selector,
  );
const click = (selector: string) =>
  current().execute(`document.querySelector(arguments[0]).click();`, selector);
const clickLabelled = (label: string) =>
  current().execute(
    `const button = [...document.querySelectorAll("dialog[open] button")]
       .find((b) => b.getAttribute("aria-label") === arguments[0] || b.textContent.trim() === arguments[0]);
     if (!button) throw new Error("no button " + arguments[0]);
     button.click();`,
    label,
  );

async function showView(view: string): Promise<void> {
  await onState(`state.setView(arguments[0]);`, view);
  await waitFor(`${view} listed`, async () => (await shownItems()) > 0, 30000);
}

function cacheFile(profileId: string, kind: string): string {
  return join(dataHome(), "ch.mirsel.ondeo", `catalog-${profileId}-${kind}.json`);
}

function readCache(profileId: string, kind: string): Record<string, unknown> {
  return JSON.parse(readFileSync(cacheFile(profileId, kind), "utf8")) as Record<string, unknown>;
}

/** The focused element's name, label or text. */
const focused = () =>
  current().execute<string>(`
    const a = document.activeElement;
    return a ? (a.getAttribute("name") || a.textContent || a.getAttribute("aria-label") || "").trim() : "";`);

/** Presses `key` until the focus is on `target`, at most `tries` times. */
async function moveTo(keys: Keyboard, key: string, target: string, tries = 12): Promise<void> {
  const trail: string[] = [];
  for (let i = 0; i < tries; i++) {
    const now = await focused();
    if (now === target) return;
    trail.push(now.slice(0, 40));
    await keys.press(key);
  }
  throw new Error(`focus never reached ${target}; it went ${trail.join(" → ")}`);
}

/** Records every text the full-page loader and the update bar show, from now on. */
const recordProgress = () =>
  current().execute(`
    window.__progress = [];
    const note = () => {
      for (const id of ["catalog-loader", "catalog-bar"]) {
        const box = document.querySelector("[data-testid=" + id + "]");
        const text = box && box.textContent;
        if (text && window.__progress[window.__progress.length - 1] !== text) window.__progress.push(text);
      }
    };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });`);
const progressSeen = () => current().execute<string[]>(`return window.__progress;`);

/** Records every host command the page sends from now on, as "command key". */
const recordCommands = () =>
  current().execute(`
    window.__commands = [];
    document.addEventListener("ondeo:request", (event) => {
      const { cmd, args } = JSON.parse(event.detail.slice(event.detail.indexOf("\\n") + 1));
      window.__commands.push(args && args.key ? cmd + " " + args.key : cmd);
    });`);
const commandsSeen = () => current().execute<string[]>(`return window.__commands;`);
const countOf = (list: string[], command: string) => list.filter((c) => c === command).length;

beforeAll(async () => {
  root = mkdtempSync(join(tmpdir(), "ondeo-catalog-e2e-"));
  portal = await startPortal(SIZES);
  await portal.warm({ media: false });
});

afterAll(async () => {
  await stop();
  await portal?.close();
  rmSync(root, { recursive: true, force: true });
});

describe("catalog from the test portal", () => {
  let profileId = "";

  it("adds a subscription with the keyboard alone and loads the three catalogs with progress", async () => {
    await start();
    const keys = new Keyboard(current());
    // A slow body keeps each download on screen long enough to be seen.
    portal.setFaults("slow-body=1500");
    await current().waitForPage("dialog[open] [data-testid=quick-start][data-step=app]");
    await waitFor("language choice focused", async () => (await focused()) === "Français");
    await keys.press("Enter");
    await waitFor("new device focused", async () =>
      (await focused()).startsWith("Nouvel appareil"),
    );
    await keys.press("Enter");
    await current().waitForPage("dialog[open] [data-testid=subscription-form]");
    await moveTo(keys, "ArrowDown", "name");
    await keys.typeText("Salon");
    await keys.press("ArrowDown");
    await keys.typeText(portal.url);
    await keys.press("ArrowDown");
    await keys.typeText("ondeo");
    await keys.press("ArrowDown");
    expect(await focused()).toBe("password");
    await keys.typeText("portal");
    await keys.press("Enter");

    // The active subscription leads the guide to the languages; "Terminer" ends it.
    await current().waitForPage(
      "[data-testid=quick-start][data-step=languages] [data-primary]:enabled",
    );
    await moveTo(keys, "ArrowDown", "Terminer", 30);
    await keys.press("Enter");
    await current().waitForPage("[data-testid=app-ready]:not(:has([data-testid=quick-start]))");
    profileId = await onState<string>(`return state.activeProfileId;`);
    expect(
      await onState(`return state.profiles.map((p) => [p.name, p.baseUrl, p.username]);`),
    ).toEqual([["Salon", portal.url, "ondeo"]]);

    await recordProgress();
    await recordCommands();
    for (const { view } of KINDS) await showView(view);
    const seen = (await progressSeen()).join("\n");
    for (const title of [
      "Chargement de vos chaînes",
      "Chargement de vos films",
      "Chargement de vos séries",
    ])
      expect(seen).toContain(title);
    expect(seen).toContain("Téléchargement du catalogue…");
    for (const { list } of KINDS) expect(portal.requests.count(list)).toBe(1);
    portal.setFaults(null);

    // The copies are written a moment after the lists are shown, without any credential.
    const owner = createHash("sha256").update(`${portal.url}\nondeo`).digest("hex");
    for (const { kind } of KINDS) {
      const saved = await waitFor(`${kind} saved`, () => {
        try {
          return readCache(profileId, kind);
        } catch {
          return undefined;
        }
      });
      const catalog = saved.catalog as { owner: string; data: string; version: number };
      expect(catalog.version).toBe(1);
      expect(catalog.owner).toBe(owner);
      expect(JSON.parse(catalog.data)).toMatchObject({ kind });
      expect(readFileSync(cacheFile(profileId, kind), "utf8")).not.toMatch(/portal|\/ondeo\//);
    }
    // The catalogs' texts went around the bridge: posted by the worker, moved in by the host.
    const commands = await commandsSeen();
    expect(countOf(commands, "store.set_with_text catalog")).toBe(3);
    expect(countOf(commands, "store.set catalog")).toBe(0);
    await stop();
  });

  it("starts again the same day from the saved copies: films and series without a request, channels at once and refreshed once", async () => {
    portal.requests.clear();
    portal.setFaults("slow-first-byte=2500");
    try {
      await start();
      await recordCommands();
      await showView("movies");
      await showView("series");
      // Read from the copies' addresses by the worker, never through the bridge.
      const commands = await commandsSeen();
      expect(countOf(commands, "store.text_read catalog")).toBeGreaterThanOrEqual(2);
      expect(countOf(commands, "store.get catalog")).toBe(0);
      expect(await onState(`return [state.movies.length, state.series.length];`)).toEqual([
        SIZES.films,
        SIZES.series,
      ]);
      // The channels are on screen while their refresh still waits for the portal.
      await onState(`state.setView("live");`);
      await waitFor("channels shown during the refresh", async () => {
        return (await shownItems()) > 0 && (await present("[data-testid=catalog-bar]"));
      });
      await waitFor(
        "refresh done",
        async () => !(await present("[data-testid=catalog-bar]")),
        30000,
      );
    } finally {
      portal.setFaults(null);
    }
    expect(await textOf("[data-testid=catalog-updated]")).toMatch(/^À jour · \d/);
    for (const { kind, list, categories } of KINDS) {
      const expected = kind === "live" ? 1 : 0;
      expect([kind, portal.requests.count(list), portal.requests.count(categories)]).toEqual([
        kind,
        expected,
        expected,
      ]);
    }
  });

  it("resets the catalog when the password changes, not when only the name does", async () => {
    await showView("movies");
    await current().execute(`
      window.__movieCounts = [];
      window.__ondeoState.subscribe((state, before) => {
        if (state.movies !== before.movies) window.__movieCounts.push(state.movies.length);
      });`);
    const keys = new Keyboard(current());
    const edit = async (field: string, value: string, name: string, accepted = true) => {
      await click("[data-testid=subscriptions-button]");
      await current().waitForPage("dialog[open] [data-testid=subscriptions]");
      await clickLabelled(`Modifier l’abonnement ${name}`);
      await current().execute(
        `const input = document.querySelector("dialog[open] input[name=" + arguments[0] + "]");
         input.focus(); input.select();`,
        field,
      );
      await keys.typeText(value);
      await keys.press("Enter");
      // Saving keeps the dialog open on the list, where the account check's result appears.
      let checked = "";
      await waitFor("account checked", async () => {
        checked = (await textOf("dialog[open] [data-testid=subscription] [role=status]")) ?? "";
        return checked !== "";
      });
      expect(checked.startsWith("Connecté — expire le")).toBe(accepted);
      expect(
        await current().execute(`return document.activeElement?.getAttribute("data-action");`),
      ).toBe("edit");
      await keys.press("Escape");
      await current().waitForPage("[data-testid=app-ready]:not(:has(dialog[open]))");
    };
    const counts = () => current().execute<number[]>(`return window.__movieCounts.splice(0);`);

    await edit("name", "Salon TV", "Salon");
    expect(await onState(`return state.profiles.map((p) => p.name);`)).toEqual(["Salon TV"]);
    await sleep(500);
    expect(await counts()).toEqual([]);
    expect(await shownItems()).toBeGreaterThan(0);

    for (const password of ["autre", "portal"]) {
      await edit("password", password, "Salon TV", password === "portal");
      // Emptied at once, then shown again from the copy (same address and user name).
      const seen: number[] = [];
      await waitFor("films back", async () => {
        seen.push(...(await counts()));
        return seen.includes(SIZES.films);
      });
      expect(seen.slice(0, 2)).toEqual([0, SIZES.films]);
    }
  });

  it("leaves no error on the subscription switched to during a download", async () => {
    await showView("movies");
    const first = await onState<string>(`return state.activeProfileId;`);
    // A download that would fail after a few seconds if it were not cancelled.
    await onState(
      `state.addProfile({ id: "slow-one", name: "Lent", baseUrl: arguments[0], username: "ondeo",
         password: "portal", createdAt: Date.now() });
       state.activateProfile("slow-one");`,
      portal.faultUrl("slow-body=4000,not-json"),
    );
    await waitFor("downloading", async () =>
      ((await textOf("[data-testid=catalog-loader]")) ?? "").includes("Téléchargement"),
    );
    await onState(`state.activateProfile(arguments[0]);`, first);
    await waitFor("films of the first subscription", async () => (await shownItems()) > 0);
    await sleep(5000);
    expect(
      await current().execute(`return window.__ondeoCatalogLoads.getState().movies.error;`),
    ).toBeNull();
    expect(await present("[data-testid=catalog-failed]")).toBe(false);
    expect(await present("[data-testid=catalog-error]")).toBe(false);
    expect(await onState(`return state.movies.length;`)).toBe(SIZES.films);
  });

  it.each([
    ["status=500", LOAD_FAILED],
    ["truncate", LOAD_FAILED],
    ["not-json", LOAD_FAILED],
    ["not-array", UNEXPECTED],
    ["slow-first-byte=25000", LOAD_FAILED],
  ])(
    "ends a refresh against a portal with %s in its message, the films kept",
    async (fault, message) => {
      await showView("movies");
      portal.setFaults(fault);
      try {
        await click("[data-testid=catalog-reload]");
        await waitFor(
          "the failure",
          async () => (await textOf("[data-testid=catalog-failed]")) ?? undefined,
          40000,
        ).then((text) => expect(text).toBe(message));
      } finally {
        portal.setFaults(null);
      }
      expect(await shownItems()).toBeGreaterThan(0);
      expect(await onState(`return state.movies.length;`)).toBe(SIZES.films);
    },
  );

  it("empties the three saved copies of a deleted subscription", async () => {
    const id = await onState<string>(`return state.activeProfileId;`);
    for (const { kind } of KINDS) expect(readCache(id, kind)).toHaveProperty("catalog");
    await click("[data-testid=subscriptions-button]");
    await current().waitForPage("dialog[open] [data-testid=subscriptions]");
    await clickLabelled("Supprimer l’abonnement Salon TV");
    await clickLabelled("Confirmer la suppression");
    await waitFor("copies emptied", () =>
      KINDS.every(({ kind }) => Object.keys(readCache(id, kind)).length === 0),
    );
  });
});
