import { describe, expect, test } from "vitest";
import { placeholdersOf } from "./fill";
import { LOCALES } from "./locales";
import { TABLES } from "./tables";
import type { TextTree } from "./types";

function flatten(tree: TextTree, prefix = ""): Map<string, string> {
  const texts = new Map<string, string>();
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value === "string") texts.set(prefix + key, value);
    else for (const [path, text] of flatten(value, `${prefix}${key}.`)) texts.set(path, text);
  }
  return texts;
}

const KINDS = ["interface", "sections", "controls", "features"] as const;

function tableOf(kind: (typeof KINDS)[number], locale: (typeof LOCALES)[number]) {
  const table = TABLES[kind][locale] as TextTree | undefined;
  if (!table) throw new Error(`no ${kind} table in ${locale}`);
  return flatten(table);
}

describe.each(KINDS)("%s table", (kind) => {
  const french = tableOf(kind, "fr");

  test.each(LOCALES.filter((locale) => locale !== "fr"))(
    "%s has exactly the French keys, each with the French placeholders",
    (locale) => {
      const texts = tableOf(kind, locale);
      expect([...texts.keys()].sort()).toEqual([...french.keys()].sort());
      const differing = [...french].filter(([key, text]) => {
        const mine = placeholdersOf(texts.get(key) ?? "").sort();
        return mine.join() !== placeholdersOf(text).sort().join();
      });
      expect(differing.map(([key]) => key)).toEqual([]);
    },
  );

  test.each(LOCALES)("%s has no empty text and no placeholder twice in a text", (locale) => {
    const faulty = [...tableOf(kind, locale)].filter(([, text]) => {
      const names = placeholdersOf(text);
      return text.trim() === "" || new Set(names).size !== names.length;
    });
    expect(faulty.map(([key]) => key)).toEqual([]);
  });
});

test("no two tables share a full key, so one lookup serves them all", () => {
  const seen = new Map<string, string>();
  const shared: string[] = [];
  for (const kind of KINDS) {
    for (const key of tableOf(kind, "fr").keys()) {
      if (seen.has(key)) shared.push(`${key} (${seen.get(key)} and ${kind})`);
      seen.set(key, kind);
    }
  }
  expect(shared).toEqual([]);
});

test("the tables hold the full inventory of keys", () => {
  expect(tableOf("interface", "fr").size).toBe(416);
  expect(tableOf("sections", "fr").size).toBe(98);
  expect(tableOf("controls", "fr").size).toBe(22);
  const features = TABLES.features.fr as TextTree;
  expect(Object.keys(features)).toHaveLength(20);
  expect(flatten(features.avatars as TextTree).size).toBe(52);
});
