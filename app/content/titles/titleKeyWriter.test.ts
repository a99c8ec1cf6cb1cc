import { describe, expect, it } from "vitest";
import { analyseTitle } from "./analyseTitle";

describe("title key folding", () => {
  it.each([
    // Latin letters fold by table: accents go, then the letter is lower-cased ("İ" → "i");
    // letters without a canonical decomposition ("Ǆ", "Ĳ") only change case.
    ["Amélie À L'ÉCOLE", "amelie a l ecole"],
    ["İstanbul Ǖber Ǆemal", "istanbul uber ǆemal"],
    ["Straße Cœur ĲSSEL", "straße cœur ĳssel"],
    // A word with a character beyond the table is folded as a whole, case rules included.
    ["ΟΔΥΣΣΕΥΣ Éte", "οδυσσευς ete"],
    ["Café Ὀδυσσεύς", "cafe οδυσσευς"],
    ["Москва Ёлки", "москва елки"],
    ["Émoji 😀Ab", "emoji 😀ab"],
    // A word made only of combining marks folds to nothing, its space stays.
    ["a \u0301 b", "a  b"],
    // Merged two-word forms that stay in the title are written in lower case.
    ["Making of WEB-DL Story", "making of webdl story"],
    // Words apart by anything but one space, or with tags between them, join by one space.
    ["Spider-Man: Far  From\tHome", "spider man far from home"],
    ["FR: Le Titre MULTI Retour (2019) 1080p", "le titre retour"],
    ["[VOSTFR] The Last Night - 2019 HEVC", "the last night"],
  ])("%j gives the key %j", (title, key) => {
    expect(analyseTitle(title).key).toBe(key);
  });

  it("writes keys longer than any staged length, and the next short key after them", () => {
    const title = "Éte Long ".repeat(40).trim();
    expect(analyseTitle(title).key).toBe("ete long ".repeat(40).trim());
    expect(analyseTitle("Ça Va").key).toBe("ca va");
  });

  it("writes a key of hundreds of thousands of characters", () => {
    expect(analyseTitle("Éa ".repeat(150_000)).key).toBe("ea ".repeat(150_000).trim());
  });
});
