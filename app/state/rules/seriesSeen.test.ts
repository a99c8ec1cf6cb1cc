import { describe, expect, it } from "vitest";
import type { Dict, SeriesSeenEntry } from "../records";
import { mergeSeriesSeen, validSeriesSeen } from "./seriesSeen";

const seen = (at: number, baseline?: true): SeriesSeenEntry =>
  baseline ? { modified: 100, at, baseline } : { modified: 100, at };

describe("seen-series merge", () => {
  it.each([
    ["newer beats older", seen(5), seen(6), true],
    ["older loses", seen(5), seen(4), false],
    ["equal loses", seen(5), seen(5), false],
    ["a watched mark beats a newer baseline", seen(5), seen(9, true), false],
    ["a watched mark replaces a baseline even when older", seen(5, true), seen(1), true],
    ["two baselines compare times", seen(5, true), seen(6, true), true],
  ])("%s", (_label, local, incoming, wins) => {
    const map = { "p:1": local };
    const merged = mergeSeriesSeen(map, { "p:1": incoming });
    if (wins) expect(merged["p:1"]).toBe(incoming);
    else expect(merged).toBe(map);
  });

  it("keeps 300, followed series first, then the newest", () => {
    const local: Dict<SeriesSeenEntry> = {};
    for (let i = 0; i < 300; i++) local[`p:${i}`] = seen(1000 + i);
    const merged = mergeSeriesSeen(
      local,
      { "p:900": seen(5000), "p:901": seen(1) },
      new Set(["p:901"]),
    );
    expect(Object.keys(merged)).toHaveLength(300);
    expect(merged["p:901"]).toBeDefined();
    expect(merged["p:900"]).toBeDefined();
    expect(merged["p:0"]).toBeUndefined();
    expect(merged["p:1"]).toBeUndefined();
  });

  it("returns the old map when every new entry is cut", () => {
    const local: Dict<SeriesSeenEntry> = {};
    for (let i = 0; i < 300; i++) local[`p:${i}`] = seen(1000 + i);
    expect(mergeSeriesSeen(local, { "p:900": seen(1) })).toBe(local);
  });

  it("reads only valid keys and entries", () => {
    const stored = {
      "p:1": { modified: 5, at: 2, seasons: 2, episodes: -1, baseline: false },
      "p:2": { modified: 0, at: 2 },
      "p:x": { modified: 5, at: 2 },
      "a:b:3": { modified: 5, at: 2 },
      ":4": { modified: 5, at: 2, baseline: true },
    };
    expect(validSeriesSeen(stored)).toEqual({
      "p:1": { modified: 5, at: 2, seasons: 2 },
      ":4": { modified: 5, at: 2, baseline: true },
    });
  });
});
