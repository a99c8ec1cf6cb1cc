import { describe, expect, it } from "vitest";
import { normalisedWords } from "./accentFold";
import { tokenizeTitle } from "./tokenizer";

const texts = (title: string) => tokenizeTitle(title).words.map((word) => word.text);
const uppers = (title: string) => tokenizeTitle(title).words.map((word) => word.upper);

describe("tokenizeTitle", () => {
  it.each([
    ["Le Titre (2019) MULTI 1080p", ["Le", "Titre", "2019", "MULTI", "1080p"]],
    ["HDR10+ Amélie×2÷3", ["HDR10+", "Amélie", "2", "3"]],
    ["Rock’n’Roll — «Live»", ["Rock", "n", "Roll", "Live"]],
    // Full-width brackets are word characters; the ideographic space is not.
    ["東京物語　（1953）", ["東京物語", "（1953）"]],
    ["Spider-Man: Far_From_Home", ["Spider", "Man", "Far", "From", "Home"]],
  ])("splits %j into words", (title, words) => {
    expect(texts(title)).toEqual(words);
  });

  it("gives an upper form only to short words starting with a digit, '+' or a capital that may be tags", () => {
    expect(uppers("Multi multi X264 x264 1080p Extraordinary Été Le 2019")).toEqual([
      "MULTI",
      "",
      "X264",
      "",
      "1080P",
      "",
      "",
      "",
      "",
    ]);
  });

  it.each([
    ["Title FULL HD", "FHD"],
    ["Title Full-HD", "FHD"],
    ["Title Ultra HD", "UHD"],
    ["Title Dolby Vision", "DV"],
    ["Title MULTI SUBS", "MSUB"],
    ["Title WEB-DL", "WEBDL"],
    ["Title WEB RIP", "WEBRIP"],
  ])("merges the two-word form in %j", (title, merged) => {
    const words = tokenizeTitle(title).words;
    expect(words).toHaveLength(2);
    expect(words[1]).toMatchObject({ text: merged, upper: merged, start: 6, end: title.length });
  });

  it.each(["Title FULL  HD", "Title FULL_HD", "Title full HD", "Title (FULL) HD"])(
    "does not merge %j",
    (title) => {
      expect(tokenizeTitle(title).words.length).toBeGreaterThan(2);
    },
  );

  it.each([
    ["A (B C) D", [{ first: 1, end: 3, closed: true }]],
    ["|NF| Title", [{ first: 0, end: 1, closed: true }]],
    ["FR| Title", [{ first: 1, end: 1, closed: false }]],
    // A group opened inside another empties the outer one.
    [
      "A (B [C] D) E",
      [
        { first: 1, end: 1, closed: false },
        { first: 2, end: 3, closed: true },
      ],
    ],
    ["A ) B {C", [{ first: 2, end: 2, closed: false }]],
  ])("finds the bracket groups of %j", (title, groups) => {
    expect(tokenizeTitle(title).groups).toEqual(groups);
  });
});

describe("normalisedWords", () => {
  it.each([
    ["L'Été du CRIME — Épisode 2", "l ete du crime episode 2"],
    ["  Full HD  ", "full hd"],
    ["Ærø Straße", "ærø straße"],
    ["", ""],
  ])("%j → %j", (text, words) => {
    expect(normalisedWords(text)).toBe(words);
  });
});
