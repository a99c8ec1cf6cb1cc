/**
 * The shell in the real window, driven by the keyboard only: the demonstration catalog, the
 * grid navigator's edges, the region chain, text fields, held OK and the dialog frame.
 */
import { copyFileSync, mkdirSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";
import { sleep } from "./harness/webdriver";
import { focusInfo, Keyboard, waitForFocus, watchEdgeTips } from "./shellDriver";

let app: OndeoApp;
let keys: Keyboard;

/** Taking a screenshot of the software-rendered window can take a minute on a busy machine. */
const SHOOTING_MS = 300_000;

/** With ONDEO_SCREENSHOTS_TO_DOCS set, the README's screenshots are refreshed from this run. */
function docsShot(name: string, file: string): void {
  if (!process.env.ONDEO_SCREENSHOTS_TO_DOCS) return;
  mkdirSync("docs/screenshots", { recursive: true });
  copyFileSync(file, `docs/screenshots/${name}`);
}

async function gridShape(): Promise<{ columns: number; count: number }> {
  return app.execute(`
    const grid = document.querySelector("[data-tv-region=content] [data-catalog-root]");
    const count = Number(window.__ondeoState.getState().filteredMovies.length);
    return { columns: Number(grid.getAttribute("data-columns")), count };`);
}

/** From anywhere: back to the menu, then to a view and into its content, by keys only. */
async function openFilmsGrid(): Promise<void> {
  await keys.press("Escape", "Escape", "Escape");
  const menu = await waitForFocus(app, "menu", (f) => f.region === "menu");
  const order = ["Rechercher", "Accueil", "Direct", "Replay", "Films", "Séries", "Réglages"];
  const steps = order.indexOf("Films") - order.indexOf(menu.text);
  for (let i = 0; i < Math.abs(steps); i++) await keys.press(steps > 0 ? "ArrowDown" : "ArrowUp");
  await waitForFocus(app, "films view", (f) => f.view === "movies");
  await keys.press("Enter");
  let category = await waitForFocus(app, "categories", (f) => f.region === "categories");
  // Focusing a category selects it: go up to "Toutes", wherever the last visit left off.
  while (category.text !== "Toutes") {
    await keys.press("ArrowUp");
    category = await focusInfo(app);
  }
  await keys.press("Enter");
  await waitForFocus(app, "grid", (f) => f.region === "content" && f.index === 0);
}

beforeAll(async () => {
  app = await OndeoApp.start();
  // A fresh profile opens on the first-run guide; these tests start past it.
  await app.execute(`window.__ondeoState.getState().setQuickStartDone(true);`);
  await app.session.command("POST", "/window/rect", { x: 0, y: 0, width: 1280, height: 720 });
  keys = new Keyboard(app);
});

afterAll(async () => {
  await app?.close();
});

describe("the shell by keyboard", () => {
  it(
    "starts on home offering the demonstration, which OK loads",
    async () => {
      const start = await waitForFocus(app, "home offer", (f) => f.region === "content");
      expect(start.text).toBe("Essayer la démo");
      expect(start.panel).toBe("none");
      await keys.press("Enter");
      await app.waitForPage("[data-tv-region=content] .tv-tile");
      const line = await app.execute<string>(
        `return document.querySelector("[data-testid=source-line]").textContent;`,
      );
      expect(line).toBe("Mode démo");
      const counts = await app.execute<number[]>(`const s = window.__ondeoState.getState();
      return [s.liveStreams.length, s.liveCategories.length, s.movies.length, s.series.length];`);
      expect(counts).toEqual([13, 6, 24, 6]);
      await app.screenshot("shell-home-1280x720");
    },
    SHOOTING_MS,
  );

  it("holding Down stops at the last row and tips once; a fresh press wraps to the top", async () => {
    await openFilmsGrid();
    const { columns, count } = await gridShape();
    const rows = Math.ceil(count / columns);
    expect(rows).toBeGreaterThan(1);
    const tips = await watchEdgeTips(app);
    // The grid is marked while the key repeats (its items then skip their focus animations).
    await app.execute(`
      const grid = document.querySelector("[data-tv-region=content] [data-catalog-root]");
      window.__heldMarks = [];
      new MutationObserver(() => window.__heldMarks.push(grid.hasAttribute("data-keys-held")))
        .observe(grid, { attributes: true, attributeFilter: ["data-keys-held"] });`);
    await keys.hold("ArrowDown", rows + 4);
    const held = await focusInfo(app);
    expect(held.index).toBe((rows - 1) * columns);
    expect(await tips()).toEqual(["end"]);
    expect(await app.execute(`return window.__heldMarks;`)).toEqual([true, false]);
    await keys.press("ArrowDown");
    await waitForFocus(app, "wrapped", (f) => f.index === 0);
    expect(await tips()).toEqual(["end", "start"]);
  });

  it("goes from the first row to the header action and back to the remembered column", async () => {
    await keys.press("ArrowRight", "ArrowRight");
    await waitForFocus(app, "third poster", (f) => f.index === 2);
    const tips = await watchEdgeTips(app);
    await keys.press("ArrowUp");
    const header = await waitForFocus(app, "header action", (f) => f.contentAction);
    expect(header.text).toBe("Rechercher");
    expect(await tips()).toEqual([]);
    await keys.press("ArrowDown");
    await waitForFocus(app, "back in the grid", (f) => f.index === 2);
  });

  it(
    "Left from the first column goes to the categories, then the menu, then stays",
    async () => {
      await keys.press("Home");
      await waitForFocus(app, "first poster", (f) => f.index === 0);
      await keys.press("ArrowLeft");
      const categories = await waitForFocus(app, "categories", (f) => f.region === "categories");
      expect(categories.panel).toBe("categories");
      await sleep(400);
      docsShot("browse-categories.png", await app.screenshot("shell-browse-1280x720"));
      await keys.press("ArrowLeft");
      const menu = await waitForFocus(app, "menu", (f) => f.region === "menu");
      expect(menu).toMatchObject({ text: "Films", panel: "menu" });
      await keys.press("ArrowLeft");
      await sleep(200);
      expect(await focusInfo(app)).toMatchObject({ region: "menu", text: "Films" });
    },
    SHOOTING_MS,
  );

  it("Escape follows the same chain, and Backspace outside text fields goes back too", async () => {
    await keys.press("ArrowRight");
    await waitForFocus(app, "categories", (f) => f.region === "categories");
    await keys.press("ArrowRight");
    await waitForFocus(app, "grid", (f) => f.region === "content" && f.index !== null);
    await keys.press("Backspace");
    await waitForFocus(app, "categories", (f) => f.region === "categories");
    await keys.press("Escape");
    await waitForFocus(app, "menu", (f) => f.region === "menu");
    await keys.press("Escape");
    await sleep(200);
    expect((await focusInfo(app)).region).toBe("menu");
  });

  it("does nothing on Down in a one-row grid and shows no tip", async () => {
    await keys.press("ArrowRight");
    await waitForFocus(app, "categories", (f) => f.region === "categories");
    // Toutes, Favoris, Historique, then the provider's first category "Action"
    await keys.press("ArrowDown", "ArrowDown", "ArrowDown");
    await waitForFocus(app, "Action", (f) => f.text === "Action");
    await keys.press("Enter");
    await waitForFocus(app, "grid", (f) => f.region === "content" && f.index === 0);
    const { columns } = await gridShape();
    expect(columns).toBeGreaterThanOrEqual(6);
    const tips = await watchEdgeTips(app);
    await keys.press("ArrowDown", "ArrowDown");
    await sleep(200);
    expect((await focusInfo(app)).index).toBe(0);
    expect(await tips()).toEqual([]);
  });

  it("leaves Backspace to the search field", async () => {
    await keys.press("Escape", "Escape");
    await waitForFocus(app, "menu", (f) => f.region === "menu");
    for (let i = 0; i < 6; i++) await keys.press("ArrowUp");
    await waitForFocus(app, "search view", (f) => f.view === "search");
    await keys.press("Enter");
    await app.waitForPage("[data-testid=search-input]:focus");
    await keys.typeText("orbite");
    await keys.press("Backspace");
    const value = await app.execute<string>(
      `return document.querySelector("[data-testid=search-input]").value;`,
    );
    expect(value).toBe("orbit");
    expect((await focusInfo(app)).region).toBe("content");
  });

  it("activates once when OK is held, and gives the focus back when the dialog closes", async () => {
    await keys.press("Escape");
    await waitForFocus(app, "menu", (f) => f.region === "menu");
    await app.execute(`document.querySelector("[data-testid=help-button]").focus();`);
    // Held: a second activation would press "OK" in the dialog and close it again.
    for (const key of ["Enter", "OK"]) {
      await keys.hold(key, 6, 100);
      await sleep(300);
      expect(await focusInfo(app)).toMatchObject({ inDialog: true, text: "OK" });
      await keys.press("Escape");
      await waitForFocus(app, "opener", (f) => f.region === "menu" && f.text === "Aide");
    }
  });

  it("focuses the content when the dialog's opener vanished", async () => {
    await keys.press("Enter");
    await waitForFocus(app, "dialog", (f) => f.inDialog);
    await app.execute(`document.querySelector("[data-testid=help-button]").remove();`);
    await keys.press("Escape");
    const after = await waitForFocus(app, "content", (f) => f.region === "content");
    expect(after.inDialog).toBe(false);
  });
});

describe("screenshots", () => {
  it(
    "shows a focused poster grid at 1920×1080",
    async () => {
      // The whole virtual screen: the window at its corner, so nothing of it lies off-screen.
      await app.session.command("POST", "/window/rect", { x: 0, y: 0, width: 1920, height: 1080 });
      await sleep(400);
      const font = await app.execute<string>(`return document.documentElement.style.fontSize;`);
      expect(parseFloat(font)).toBeGreaterThan(20);
      await openFilmsGrid();
      await keys.press("ArrowDown", "ArrowRight");
      await sleep(500);
      docsShot("films-grid.png", await app.screenshot("shell-grid-1920x1080"));
    },
    SHOOTING_MS,
  );
});
