import { describe, expect, it } from "vitest";
import { gridGeometry, scrollOffsetFor, visibleRows } from "./gridGeometry";
import { isPhoneLayout, rootFontSize } from "./textScale";

describe("text scale", () => {
  it.each([
    [1920, 1080, "auto", false, 24],
    [1280, 720, "xlarge", false, 20.8],
    [800, 480, "auto", false, 14],
    [1280, 720, "compact", false, 13.6],
    [8000, 8000, "auto", false, 64],
    [3840, 1080, "auto", false, 24],
    // "compact" on the phone layout reads as "auto"; unknown values too.
    [400, 800, "compact", true, 14],
    [1280, 720, "huge", false, 16],
  ])("%i×%i at %s (phone %s) gives %f px", (w, h, density, phone, expected) => {
    expect(rootFontSize(w, h, density, phone)).toBeCloseTo(expected, 6);
  });

  it("takes the phone layout only with a coarse pointer on a small window", () => {
    expect(isPhoneLayout(true, 412, 915)).toBe(true);
    expect(isPhoneLayout(true, 1920, 480)).toBe(true);
    expect(isPhoneLayout(false, 412, 915)).toBe(false);
    expect(isPhoneLayout(true, 1280, 720)).toBe(false);
  });
});

describe("grid geometry", () => {
  it.each([
    // window, root font, container width × height → columns, row height
    { windowWidth: 1280, font: 16, width: 1000, height: 640, columns: 7, rowHeight: 247 },
    { windowWidth: 1920, font: 24, width: 1500, height: 960, columns: 7, rowHeight: 370 },
    { windowWidth: 1280, font: 20.8, width: 1000, height: 640, columns: 5, rowHeight: 344 },
  ])("$windowWidth px window, $font px font: $columns columns", (c) => {
    const g = gridGeometry({
      rootFontSize: c.font,
      windowWidth: c.windowWidth,
      width: c.width,
      height: c.height,
      phone: false,
      grid: true,
    });
    expect(g.columns).toBe(c.columns);
    expect(g.rowHeight).toBe(c.rowHeight);
    expect(g.columnWidth * g.columns + g.gap * (g.columns - 1)).toBeCloseTo(c.width, 6);
  });

  it("never exceeds ten columns and lists always have one", () => {
    const wide = { rootFontSize: 14, windowWidth: 8000, width: 7800, height: 200, phone: false };
    expect(gridGeometry({ ...wide, grid: true }).columns).toBe(10);
    const list = gridGeometry({ ...wide, grid: false });
    expect(list.columns).toBe(1);
    expect(list.rowHeight).toBeCloseTo(2.875 * 14);
  });

  it("uses the phone gap, caption and list rows", () => {
    const phone = { rootFontSize: 16, windowWidth: 400, width: 380, height: 700, phone: true };
    const g = gridGeometry({ ...phone, grid: true });
    expect(g.gap).toBe(14);
    expect(g.columns).toBe(3);
    expect(gridGeometry({ ...phone, grid: false }).rowHeight).toBe(64);
  });
});

describe("window of built rows", () => {
  it.each([
    [100, 0, [0, 6]],
    [100, 1000, [8, 16]],
    [3, 0, [0, 3]],
    [12, 5000, [11, 12]],
    [0, 0, [0, 0]],
  ] as const)("%i rows scrolled to %i builds %j", (rows, top, expected) => {
    expect(visibleRows(rows, 100, top, 350)).toEqual(expected);
  });
});

describe("scrolling to an index", () => {
  const base = { columns: 5, rowHeight: 100, visibleHeight: 350, scale: 1 };
  it.each([
    // grid: no margin above, 32 px below
    { grid: true, index: 17, scrollTop: 0, expected: 82 },
    { grid: true, index: 2, scrollTop: 150, expected: 0 },
    { grid: true, index: 7, scrollTop: 0, expected: null },
    // list: the focused row stays near the middle (margin = min(row, (350−100)/2) = 100)
    { grid: false, index: 2, scrollTop: 0, expected: 50, columns: 1 },
    { grid: false, index: 0, scrollTop: 300, expected: 0, columns: 1 },
    { grid: false, index: 1, scrollTop: 0, expected: null, columns: 1 },
  ])("grid $grid, index $index from $scrollTop → $expected", (c) => {
    expect(scrollOffsetFor({ ...base, ...c })).toBe(c.expected);
  });
});
