import { describe, expect, it } from "vitest";
import { parseStringList } from "./stringList";

describe("parseStringList", () => {
  const noPause = async () => {};
  const cases: Array<[string, string[]]> = [
    ["plain keys", Array.from({ length: 50 }, (_, i) => `t:film ${i}|2020`)],
    [
      "texts holding the boundary and escapes",
      ['a","b', ",", '","', "x\\", '\\"', "é\u2028", "", "z"],
    ],
    ["a text made only of a comma after a long one", ["long long long", ",", "end", ",", ","]],
    ["one text", ["only"]],
    ["none", []],
  ];

  it.each(cases)("gives what JSON.parse gives: %s", async (_, texts) => {
    const json = JSON.stringify(texts);
    for (const size of [1, 3, 7, 1000])
      expect(await parseStringList(json, noPause, size)).toEqual(texts);
  });

  it("yields between pieces and refuses what JSON.parse refuses", async () => {
    let pauses = 0;
    const texts = Array.from({ length: 40 }, (_, i) => `key ${i}`);
    await parseStringList(JSON.stringify(texts), async () => void pauses++, 20);
    expect(pauses).toBeGreaterThan(5);
    await expect(parseStringList('["a","b"', noPause, 2)).rejects.toThrow(SyntaxError);
    await expect(parseStringList('["a",1,"b"]', noPause, 2)).resolves.toEqual(["a", 1, "b"]);
  });
});
