import { describe, expect, it } from "vitest";
import { BoundedMemo } from "./memo";

describe("BoundedMemo", () => {
  it("keeps up to its capacity across its maps, then empties itself before the next entry", () => {
    const memo = new BoundedMemo<number>(5000);
    const keys = Array.from(
      { length: 5000 },
      (_, index) => `Title ${index} (${1950 + (index % 70)})`,
    );
    keys.forEach((key, index) => memo.set(key, index));
    expect(memo.size).toBe(5000);
    expect(keys.every((key, index) => memo.get(key) === index)).toBe(true);

    memo.set("one more", -1);
    expect(memo.size).toBe(1);
    expect(memo.get(keys[0])).toBeUndefined();
    expect(memo.get("one more")).toBe(-1);
  });

  it("counts a key set again once, and takes the empty name", () => {
    const memo = new BoundedMemo<string>(2);
    memo.set("", "empty");
    memo.set("", "still empty");
    memo.set("a", "a");
    expect(memo.size).toBe(2);
    expect(memo.get("")).toBe("still empty");
  });
});
