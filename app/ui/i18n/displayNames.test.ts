import { expect, test } from "vitest";
import { capitalise, languageGroupName, languageName, regionName } from "./displayNames";

test.each([
  ["fr", ["Allemand", "Grec", "Suisse", "Ex-Yougoslavie", "Belgique"]],
  ["de", ["Deutsch", "Griechisch", "Schweiz", "Ex-Jugoslawien", "Belgien"]],
  ["en", ["German", "Greek", "Switzerland", "Former Yugoslavia", "Belgium"]],
  ["it", ["Tedesco", "Greco", "Svizzera", "Ex Jugoslavia", "Belgio"]],
] as const)(
  "%s names languages, regions and groups with a capital first letter",
  (locale, names) => {
    expect([
      languageName(locale, "de"),
      languageName(locale, "EL"),
      regionName(locale, "ch"),
      languageGroupName(locale, "x-yu"),
      languageGroupName(locale, "x-be"),
    ]).toEqual(names);
  },
);

test.each([
  ["language the platform does not know", languageName("fr", "qx"), "QX"],
  ["malformed language code", languageName("de", "d!"), "D!"],
  ["unknown region group", languageGroupName("it", "x-qq"), "QQ"],
])("a %s shows as the code in capitals", (_case, name, expected) => {
  expect(name).toBe(expected);
});

test("capitals follow the language's rules", () => {
  expect(capitalise("fr", "écossais")).toBe("Écossais");
  expect(capitalise("en", "")).toBe("");
});
