import { describe, expect, it } from "vitest";
import type { Dict, KeptReplay } from "../records";
import {
  isKeptReplayKey,
  mergeKeptReplays,
  trimKeptReplays,
  validKeptReplays,
} from "./keptReplays";

const NOW_S = 1_700_000_000;
const DAY = 86_400;
const live = (at: number, stop = NOW_S, until = 0): KeptReplay => ({ title: "T", stop, until, at });
const gone = (at: number): KeptReplay => ({ at, removed: true });

describe("kept replay records", () => {
  it.each([
    ["p1:12_1700000000", true],
    ["p1:12_", false],
    ["p1|x:12_1", false],
    ["p1:1234567890123_1", false],
    [`${"a".repeat(80)}:1_1`, true],
    [`${"a".repeat(81)}:1_1`, false],
  ])("%s is a kept key: %s", (key, valid) => {
    expect(isKeptReplayKey(key)).toBe(valid);
  });

  it("rebuilds entries, cuts titles and stores tombstones with `at` and `removed` only", () => {
    const stored = {
      "p:1_1": { title: "x".repeat(90), stop: 5, until: 0, at: 3, extra: 1 },
      "p:1_2": { title: "", stop: 0, until: 0, at: 4, removed: true },
      "p:1_3": { title: "a", stop: 0, until: 0, at: 4 },
      "p:1_4": { title: "a", stop: 5, until: -1, at: 4 },
      "p:1_5": { title: "a", stop: 5, until: 0, at: 0 },
    };
    expect(validKeptReplays(stored)).toEqual({
      "p:1_1": { title: "x".repeat(80), stop: 5, until: 0, at: 3 },
      "p:1_2": { at: 4, removed: true },
    });
  });
});

describe("trimming", () => {
  it("returns the same map when nothing is dropped", () => {
    const map = { "p:1_1": live(1), "p:1_2": gone(NOW_S * 1000) };
    expect(trimKeptReplays(map, NOW_S)).toBe(map);
  });

  it("drops old tombstones and programmes no longer available", () => {
    const map = {
      oldTombstone: gone((NOW_S - 31 * DAY) * 1000),
      freshTombstone: gone((NOW_S - 29 * DAY) * 1000),
      expiredUntil: live(1, NOW_S, NOW_S - 8 * DAY),
      validUntil: live(1, NOW_S - 100 * DAY, NOW_S - 6 * DAY),
      expiredStop: live(1, NOW_S - 38 * DAY, 0),
      validStop: live(1, NOW_S - 36 * DAY, 0),
    };
    expect(Object.keys(trimKeptReplays(map, NOW_S))).toEqual([
      "freshTombstone",
      "validUntil",
      "validStop",
    ]);
  });

  it("keeps the 40 newest per profile and kind", () => {
    const map: Dict<KeptReplay> = {};
    for (let i = 0; i < 45; i++) map[`p1:1_${i}`] = live(100 + i);
    for (let i = 0; i < 45; i++) map[`p1:2_${i}`] = gone(NOW_S * 1000 - i);
    for (let i = 0; i < 5; i++) map[`p2:1_${i}`] = live(1);
    const trimmed = trimKeptReplays(map, NOW_S);
    const count = (prefix: string) =>
      Object.keys(trimmed).filter((key) => key.startsWith(prefix)).length;
    expect([count("p1:1_"), count("p1:2_"), count("p2:")]).toEqual([40, 40, 5]);
    expect(trimmed["p1:1_4"]).toBeUndefined();
    expect(trimmed["p1:1_5"]).toBeDefined();
    expect(trimmed["p1:2_44"]).toBeUndefined();
  });
});

describe("merging", () => {
  const local = { "p:1_1": live(10) };
  it.each([
    ["newer", live(11), true],
    ["as old", gone(10), false],
    ["older", gone(9), false],
  ])("an incoming %s entry wins: %s", (_label, incoming, wins) => {
    const merged = mergeKeptReplays(local, { "p:1_1": incoming }, NOW_S);
    expect(merged["p:1_1"]).toEqual(wins ? incoming : local["p:1_1"]);
  });
});
