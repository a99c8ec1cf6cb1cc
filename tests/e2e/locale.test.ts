/**
 * Switching the interface language in the real window: the menu is relabelled at once and the
 * document carries the new language.
 */
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";
import { sleep } from "./harness/webdriver";

let app: OndeoApp;

beforeAll(async () => {
  app = await OndeoApp.start();
});

afterAll(async () => {
  await app?.close();
});

async function menuText(): Promise<string> {
  return app.execute<string>(
    `return document.querySelector("[data-tv-region=menu]")?.textContent ?? "";`,
  );
}

async function waitFor<T>(read: () => Promise<T>, ok: (value: T) => boolean): Promise<T> {
  let value = await read();
  for (let i = 0; i < 100 && !ok(value); i++) {
    await sleep(100);
    value = await read();
  }
  return value;
}

describe("interface language", () => {
  it.each([
    ["de", "Einstellungen"],
    ["en", "Settings"],
    ["it", "Impostazioni"],
    ["fr", "Réglages"],
  ])("switching to %s relabels the menu and the document", async (locale, settingsLabel) => {
    await waitFor(menuText, (text) => text.length > 0);
    await app.execute(`window.__ondeoState.getState().setLocale(arguments[0]);`, locale);
    expect(await waitFor(menuText, (text) => text.includes(settingsLabel))).toContain(
      settingsLabel,
    );
    expect(await app.execute<string>(`return document.documentElement.lang;`)).toBe(locale);
  });
});
