import { describe, expect, it } from "vitest";
import { scrubCredentials } from "./scrub";
import { scrubbedCatalogText } from "./scrubbedText";

/** Runs of two items, as the worker cuts runs of 3000. */
function slicesOf(items: unknown[]): string[] {
  const slices: string[] = [];
  for (let start = 0; start < items.length; start += 2)
    slices.push(JSON.stringify(items.slice(start, start + 2)));
  return slices;
}

const film = (id: number, extra: Record<string, unknown> = {}) => ({
  stream_id: id,
  name: `Film ${id} é 🎬`,
  stream_icon: `http://img.example/p/${id}.jpg`,
  rating: id % 2 ? 7.5 : null,
  ...extra,
});

const bob = { username: "bob", password: "hunter2" };

describe("scrubbed catalog text", () => {
  it.each([
    [
      "nothing to scrub",
      {
        kind: "movies",
        categories: [{ category_id: "1" }],
        items: [1, 2, 3].map((id) => film(id)),
      },
      bob,
    ],
    ["no items", { kind: "movies", categories: [], items: [] }, bob],
    [
      "live with its account",
      { kind: "live", accountInfo: { user: "x" }, categories: [], items: [film(1)] },
      bob,
    ],
    [
      "an address with the password",
      {
        kind: "movies",
        categories: [],
        items: [film(1), film(2, { direct_source: "http://h/movie/x/hunter2/2.mkv" }), film(3)],
      },
      bob,
    ],
    [
      "the user name in a path",
      { kind: "movies", categories: [], items: [film(1, { stream_icon: "http://h/bob/1.png" })] },
      bob,
    ],
    [
      "a password written escaped in JSON",
      {
        kind: "movies",
        categories: [],
        items: [film(1, { direct_source: 'http://h/a"b\\c/1.ts' })],
      },
      { username: "", password: 'a"b\\c' },
    ],
    [
      "a password with a character beyond the basic plane",
      { kind: "movies", categories: [], items: [film(1, { direct_source: "http://h/x🎬y/1.ts" })] },
      { username: "", password: "x🎬y" },
    ],
    [
      "a member named __proto__",
      { kind: "movies", categories: [], items: [JSON.parse('{"__proto__":{"a":1},"name":"x"}')] },
      bob,
    ],
    [
      "credentials too short to look for",
      { kind: "movies", categories: [], items: [film(1, { direct_source: "http://h/ab/1.ts" })] },
      { username: "", password: "ab" },
    ],
  ])("%s: the same text as scrubbing and serialising", (_, catalog, credentials) => {
    const expected = JSON.stringify(scrubCredentials(catalog, credentials));
    expect(scrubbedCatalogText(catalog, slicesOf(catalog.items), credentials)).toBe(expected);
  });

  it("drops the texts that carry credentials", () => {
    const catalog = {
      kind: "movies",
      categories: [],
      items: [film(1, { direct_source: "http://h/movie/bob/hunter2/1.mkv" })],
    };
    const text = scrubbedCatalogText(catalog, slicesOf(catalog.items), bob);
    expect(text).not.toContain("hunter2");
    expect(JSON.parse(text).items[0].stream_id).toBe(1);
  });
});
