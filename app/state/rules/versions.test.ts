import { describe, expect, it } from "vitest";
import type { Dict, VersionChoice } from "../records";
import {
  isGroupKey,
  jsonStringBytes,
  mergeVersions,
  trimVersions,
  validVersions,
} from "./versions";

describe("group keys and tags", () => {
  it.each([
    ["t:123456789", true],
    ["t:1234567890", false],
    ["t:", false],
    ["n:dune|2021", true],
    ["n:dune|1899", false],
    ["n:dune|2100", false],
    ["n:du|ne|2021", false],
    [`n:${"a".repeat(100)}|2000`, true],
    [`n:${"a".repeat(101)}|2000`, false],
    ["x:dune|2021", false],
  ])("%s is a group key: %s", (key, valid) => {
    expect(isGroupKey(key)).toBe(valid);
  });

  it("keeps only valid keys with valid choices", () => {
    const stored = {
      "t:1": { id: 5, tags: "4.hdr.fr", at: 10 },
      "t:2": { id: 5, tags: "4.fr.hdr", at: 10 },
      "t:3": { id: -1, tags: "1", at: 10 },
      "t:4": { id: 5, tags: "1", at: 0 },
      bad: { id: 5, tags: "1", at: 10 },
      "t:5": { id: 2 ** 53, tags: "2", at: 10 },
      "t:6": { id: 7, tags: "0.dv", at: 10 },
    };
    expect(Object.keys(validVersions(stored))).toEqual(["t:1", "t:6"]);
  });
});

describe("size estimate", () => {
  it.each([
    ["", 2],
    ["abc", 5],
    ['a"\\', 7],
    ["\n", 8],
    ["é", 4],
    ["€", 5],
    ["😀", 6],
    ["\ud800", 8],
    ["\udc00x", 9],
  ])("%j counts %d bytes", (text, bytes) => {
    expect(jsonStringBytes(text)).toBe(bytes);
  });
});

const choice = (at: number, id = 1, tags = "2"): VersionChoice => ({ id, tags, at });

describe("trimming", () => {
  it("keeps 200 entries, newest, stored oldest first", () => {
    const map: Dict<VersionChoice> = {};
    for (let i = 0; i < 201; i++) map[`t:${i}`] = choice(1000 + i);
    const trimmed = trimVersions(map);
    const keys = Object.keys(trimmed);
    expect(keys).toHaveLength(200);
    expect(trimmed["t:0"]).toBeUndefined();
    expect(keys[0]).toBe("t:1");
    expect(keys[199]).toBe("t:200");
  });

  it("stops earlier at 11,000 estimated bytes with long keys", () => {
    const map: Dict<VersionChoice> = {};
    // each entry: key 102 + 2 quotes, tags 1, id 1, at 4, 8 → 118 bytes; 93 fit in 11,000
    for (let i = 0; i < 150; i++)
      map[`n:${String(i).padStart(3, "0")}${"x".repeat(92)}|2020`] = choice(1000 + i);
    const trimmed = trimVersions(map);
    expect(Object.keys(trimmed)).toHaveLength(93);
    expect(Object.values(trimmed).every((entry) => entry.at >= 1057)).toBe(true);
  });

  it("orders equal times by key", () => {
    const map = { "t:2": choice(5), "t:1": choice(5), "t:3": choice(4) };
    expect(Object.keys(trimVersions(map))).toEqual(["t:3", "t:2", "t:1"]);
  });
});

describe("merging received choices", () => {
  const local = { "t:1": choice(10, 5, "2.fr") };
  it.each([
    ["a newer time", choice(11, 1, "1"), true],
    ["an older time", choice(9, 9, "4"), false],
    ["the same time and a larger id", choice(10, 6, "1"), true],
    ["the same time and a smaller id", choice(10, 4, "4"), false],
    ["the same time and id, greater tags", choice(10, 5, "2.multi"), true],
    ["the same time and id, smaller tags", choice(10, 5, "2.de"), false],
  ])("with %s wins: %s", (_label, incoming, wins) => {
    const merged = mergeVersions(local, { "t:1": incoming });
    expect(merged["t:1"]).toEqual(wins ? incoming : local["t:1"]);
    if (!wins) expect(merged).toBe(local);
  });
});
