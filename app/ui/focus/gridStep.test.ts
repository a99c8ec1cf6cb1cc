import { describe, expect, it } from "vitest";
import { stepFromHeader, verticalStep, type EdgeMark, type StepInput } from "./gridStep";

const step = (input: Partial<StepInput>) =>
  verticalStep({
    index: 0,
    count: 12,
    columns: 4,
    direction: 1,
    repeated: false,
    hasHeader: false,
    edge: null,
    ...input,
  });

describe("vertical step of the grid navigator", () => {
  it.each([
    { index: 1, direction: 1, expected: { kind: "move", index: 5 } },
    { index: 6, direction: -1, expected: { kind: "move", index: 2 } },
    // last row shorter than the others: clamped to the last item
    { index: 3, direction: 1, count: 6, expected: { kind: "move", index: 5 } },
  ] as const)("moves row by row: $index → $expected.index", ({ expected, ...input }) => {
    expect(step(input)).toEqual(expected);
  });

  it("holding Down stops at the last row and tips once; a fresh press wraps to the top", () => {
    let edge: EdgeMark | null = null;
    let index = 1;
    const seen: string[] = [];
    for (let press = 0; press < 6; press++) {
      const result = step({ index, direction: 1, repeated: press > 0, edge });
      if (result.kind === "move") index = result.index;
      if (result.kind === "tip") edge = result.edge;
      seen.push(result.kind);
    }
    expect(index).toBe(9);
    expect(seen).toEqual(["move", "move", "tip", "none", "none", "none"]);
    expect(step({ index, direction: 1, repeated: false, edge })).toEqual({
      kind: "move",
      index: 1,
      tip: "start",
    });
  });

  it("a second press at another item or in the other direction only tips again", () => {
    expect(step({ index: 9, edge: { index: 10, direction: 1 } }).kind).toBe("tip");
    expect(step({ index: 1, direction: -1, edge: { index: 1, direction: 1 } }).kind).toBe("tip");
  });

  it("wraps up to the same column of the last row, clamped to the last item", () => {
    const edge = { index: 3, direction: -1 } as const;
    expect(step({ index: 3, count: 10, direction: -1, edge })).toEqual({
      kind: "move",
      index: 9,
      tip: "end",
    });
  });

  it("does nothing and shows no tip in a one-row grid", () => {
    for (const direction of [-1, 1] as const)
      for (const edge of [null, { index: 2, direction }])
        expect(step({ index: 2, count: 4, direction, edge })).toEqual({ kind: "none" });
  });

  it("goes up from the first row to the header actions, never to the tip", () => {
    expect(step({ index: 2, direction: -1, hasHeader: true })).toEqual({ kind: "header" });
    expect(step({ index: 2, direction: -1, hasHeader: true, repeated: true })).toEqual({
      kind: "none",
    });
  });

  it("comes down from a header action to the remembered column, up wraps to the last row", () => {
    expect(stepFromHeader(2, 12, 4, 1, false)).toEqual({ kind: "move", index: 2 });
    expect(stepFromHeader(3, 2, 4, 1, false)).toEqual({ kind: "move", index: 1 });
    expect(stepFromHeader(1, 10, 4, -1, false)).toEqual({ kind: "move", index: 9, tip: "end" });
    expect(stepFromHeader(1, 10, 4, -1, true)).toEqual({ kind: "none" });
  });
});
