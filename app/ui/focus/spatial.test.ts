import { describe, expect, it } from "vitest";
import { acceptsLinearFallback, pickInRow, pickSpatial, type Box } from "./spatial";

const box = (left: number, top: number, width = 100, height = 50): Box => ({
  left,
  top,
  width,
  height,
});

describe("spatial move on rectangles", () => {
  // A 3×3 layout of 100×50 boxes, 20 px apart, plus a wide box under the middle column.
  const grid = [0, 1, 2].flatMap((r) => [0, 1, 2].map((c) => box(c * 120, r * 70)));

  it.each([
    ["ArrowRight", 4, 5],
    ["ArrowLeft", 4, 3],
    ["ArrowDown", 4, 7],
    ["ArrowUp", 4, 1],
    ["ArrowLeft", 3, -1],
    ["ArrowUp", 1, -1],
    ["ArrowDown", 6, -1],
  ])("%s from box %i lands on %i", (arrow, from, expected) => {
    const others = grid.filter((_, i) => i !== from);
    const picked = pickSpatial(grid[from], others, arrow);
    expect(picked < 0 ? -1 : grid.indexOf(others[picked])).toBe(expected);
  });

  it("takes the nearest row first, then the best aligned element in it", () => {
    const from = box(300, 0);
    // Row 1 (near) has a far-left element; row 2 has one straight below.
    const candidates = [box(0, 70), box(300, 140)];
    expect(pickSpatial(from, candidates, "ArrowDown")).toBe(0);
  });

  it("drops candidates that overlap the row by more than half the smaller height", () => {
    const from = box(0, 0, 100, 50);
    const sameRowShifted = box(120, 20, 100, 50); // overlap 30 > 25
    const below = box(0, 80, 100, 50);
    expect(pickSpatial(from, [sameRowShifted, below], "ArrowDown")).toBe(1);
  });

  it("ignores candidates 2 px or less away along the move", () => {
    expect(pickSpatial(box(0, 0), [box(2, 200)], "ArrowRight")).toBe(-1);
    expect(pickSpatial(box(0, 0), [box(3, 200)], "ArrowRight")).toBe(0);
  });

  it("counts the cross distance twice: a close diagonal loses to a farther straight one", () => {
    const from = box(0, 0);
    expect(pickSpatial(from, [box(150, 160), box(400, 0)], "ArrowRight")).toBe(1);
  });

  it("uses left-edge alignment for vertical moves (wide element below)", () => {
    const from = box(240, 0);
    const wide = box(240, 100, 600, 50); // centre far right, left edge aligned
    const narrow = box(100, 100, 100, 50);
    expect(pickSpatial(from, [narrow, wide], "ArrowDown")).toBe(1);
  });
});

describe("row move", () => {
  it("stays in the row and picks the left edge closest to the focused one", () => {
    const from = box(120, 0);
    const candidates = [box(240, 0), box(480, 0), box(0, 0), box(240, 80)];
    expect(pickInRow(from, candidates, "ArrowRight")).toBe(0);
    expect(pickInRow(from, candidates, "ArrowLeft")).toBe(2);
    expect(pickInRow(box(480, 0), candidates.slice(0, 2), "ArrowRight")).toBe(-1);
  });

  it("accepts a taller neighbour whose centre lies within half the larger height", () => {
    expect(pickInRow(box(0, 0, 100, 40), [box(120, -30, 100, 100)], "ArrowRight")).toBe(0);
    expect(pickInRow(box(0, 0, 100, 40), [box(120, 80, 100, 40)], "ArrowRight")).toBe(-1);
  });
});

describe("vertical fallback in document order", () => {
  it("accepts the next element only when its top lies more than 2 px further", () => {
    expect(acceptsLinearFallback(box(0, 100), box(500, 103), "ArrowDown")).toBe(true);
    expect(acceptsLinearFallback(box(0, 100), box(500, 102), "ArrowDown")).toBe(false);
    expect(acceptsLinearFallback(box(0, 100), box(500, 40), "ArrowUp")).toBe(true);
  });
});
