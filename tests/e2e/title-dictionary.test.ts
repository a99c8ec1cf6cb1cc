import { buildSync } from "esbuild";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";

// Category languages rely on the web view's own locale data (country and language names in
// seven languages): this runs the title module itself inside the real window.
const CHECK = `
import { categoryLanguage, clearTitleMemos, languageDisplayName } from "./app/content/titles";
import { dropNameDictionary } from "./app/content/titles/nameDictionary";
const start = performance.now();
const first = categoryLanguage("Niederlande Sport");
const buildMs = performance.now() - start;
let rebuildMs = Infinity;
for (let round = 0; round < 5; round++) {
  dropNameDictionary();
  clearTitleMemos();
  const again = performance.now();
  categoryLanguage("Niederlande Sport");
  rebuildMs = Math.min(rebuildMs, performance.now() - again);
}
globalThis.__titleDictionaryCheck = {
  buildMs,
  rebuildMs,
  languages: [first, ...["Filmes Suécia", "Bosnia and Herzegovina", "EX YU FILMOVI", "Greenland", "Sport Nordmazedonien", "JORDAN"].map((name) => categoryLanguage(name) ?? null)],
  names: [languageDisplayName("x-ch", "fr"), languageDisplayName("de", "it"), languageDisplayName("x-002", "de"), languageDisplayName("x-yu", "en")],
};
`;

describe("category languages in the window", () => {
  let app: OndeoApp;
  beforeAll(async () => {
    app = await OndeoApp.start();
  });
  afterAll(async () => {
    await app?.close();
  });

  it("builds the name dictionary from the web view's locale data", async () => {
    const bundle = buildSync({
      stdin: { contents: CHECK, resolveDir: process.cwd(), loader: "ts" },
      bundle: true,
      format: "iife",
      write: false,
      target: "es2022",
    }).outputFiles[0].text;
    const result = await app.execute<{
      buildMs: number;
      rebuildMs: number;
      languages: (string | null)[];
      names: string[];
    }>(`${bundle}\nreturn globalThis.__titleDictionaryCheck;`);
    expect(result.languages).toEqual(["nl", "sv", "bs", "x-yu", "x-gl", "mk", null]);
    expect(result.names).toEqual(["Suisse", "Tedesco", "Afrika", "Former Yugoslavia"]);
    console.log(
      `name dictionary in the window: first build ${result.buildMs.toFixed(1)} ms (with locale data), ` +
        `rebuilt ${result.rebuildMs.toFixed(1)} ms (best of 5)`,
    );
  });
});
