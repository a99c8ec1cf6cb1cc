import { describe, expect, it } from "vitest";
import { buildPairTable, placeOf, positionOf, wordOccurrences } from "./pairTable";

/** Every start of `word` in `text`, by plain substring search. */
function plainPositions(text: string, word: string): number[] {
  const found: number[] = [];
  for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) found.push(at);
  return found;
}

describe("pair table", () => {
  // Each word found where plain substring search finds it, placed at a haystack's start, after
  // a space or inside a word.
  // Over 300 distinct letters: the later ones share one number, so their pairs must be checked.
  const rare = Array.from({ length: 300 }, (_, i) => String.fromCharCode(0x400 + i));
  const text = ["le titre 2019", "ellen", rare.join(""), rare.slice(250).join(" "), "lele"].join(
    "\n",
  );
  const table = buildPairTable(text);

  it.each([
    ["le"],
    ["ti"],
    ["itr"],
    ["ele"],
    ["lele"],
    ["19"],
    [rare[10] + rare[11]],
    [rare[260] + rare[261]],
    [rare[261] + rare[260]],
    [rare[270] + rare[271] + rare[272]],
    ["e t"],
    ["zz"],
  ])("finds %s where substring search does", (word) => {
    const found = [...wordOccurrences(table, text, word)];
    expect(found.map(positionOf)).toEqual(word.includes(" ") ? [] : plainPositions(text, word));
    const before = (at: number) => (at === 0 ? "\n" : text[at - 1]);
    expect(found.map((occurrence) => "\n ".indexOf(before(positionOf(occurrence))))).toEqual(
      found.map((occurrence) => [0, 1, -1][placeOf(occurrence)]),
    );
  });
});
