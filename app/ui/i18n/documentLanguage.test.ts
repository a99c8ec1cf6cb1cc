import { expect, test } from "vitest";
import { applyDocumentLanguage, systemLanguages } from "./documentLanguage";

test("the document's language attribute follows the interface language", () => {
  const doc = { documentElement: { lang: "fr" } } as Pick<Document, "documentElement">;
  applyDocumentLanguage("it", doc);
  expect(doc.documentElement.lang).toBe("it");
});

test("without a document nothing happens", () => {
  expect(() => applyDocumentLanguage("de", undefined)).not.toThrow();
});

test.each([
  [{ languages: ["de-CH", "fr"], language: "de-CH" }, ["de-CH", "fr", "de-CH"]],
  [{ language: "it-IT" }, ["it-IT"]],
  [{ languages: [] }, []],
  [undefined, []],
])("system languages of %j are %j", (nav, expected) => {
  expect(systemLanguages(nav)).toEqual(expected);
});
