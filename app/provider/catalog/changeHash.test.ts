import { describe, expect, it } from "vitest";
import { changeHash } from "./changeHash";

describe("changeHash", () => {
  // Published cyrb53 values (seed 0) with the length prefix and base 36.
  it.each([
    ["", "0:wvjl67o803"],
    ["a", "1:262p94epp1d"],
    ["b", "1:2dic9ba9q67"],
    ["revenge", "7:13w4navmpvp"],
    ["revenue", "7:29tburaqcsa"],
    // UTF-16 code units: "é" is one unit, the emoji two.
    ["é😀", "3:3yjaate3wu"],
    ['{"kind":"live"}', "15:1kpufejuxxh"],
  ])("%j → %s", (text, hash) => {
    expect(changeHash(text)).toBe(hash);
  });

  it("tells apart texts that differ in one character of a long catalog", () => {
    const base = JSON.stringify(
      Array.from({ length: 2000 }, (_, i) => ({ stream_id: i, name: `F${i}` })),
    );
    const edited = base.replace('"F1999"', '"F1998"');
    expect(edited.length).toBe(base.length);
    expect(changeHash(edited)).not.toBe(changeHash(base));
  });
});
