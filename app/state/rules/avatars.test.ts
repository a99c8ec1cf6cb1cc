import { describe, expect, it } from "vitest";
import type { Viewer } from "../records";
import { automaticAvatars, avatarRotation, fixAutomaticAvatars, normaliseAvatar } from "./avatars";

const viewer = (id: string, extra: Partial<Viewer> = {}): Viewer => ({
  id,
  name: id,
  color: 0,
  kids: false,
  at: 1,
  ...extra,
});

describe("avatars", () => {
  it.each([
    ["robot", "robot"],
    ["letter", "letter"],
    ["dino", "dinosaure"],
    ["alien", "ovni"],
    ["astronaut", "astronaute"],
    ["cat", undefined],
    [7, undefined],
  ])("%s is kept as %s", (saved, kept) => {
    expect(normaliseAvatar(saved)).toBe(kept);
  });

  it("rotates a kids viewer through the kids row only", () => {
    expect(avatarRotation(viewer("k", { kids: true }))).toHaveLength(6);
    expect(avatarRotation(viewer("a"))).toHaveLength(24);
  });

  it("gives viewers different pictures and keeps them when a viewer is added", () => {
    const two = [viewer("main"), viewer("n-b")];
    const before = automaticAvatars(two);
    expect(new Set(before.values()).size).toBe(2);
    const fixed = fixAutomaticAvatars(two, "n-c", 50);
    expect(fixed.map((item) => item.avatar)).toEqual([before.get("main"), before.get("n-b")]);
    expect(fixed.every((item) => item.avatarAt === 50)).toBe(true);
    const three = automaticAvatars([...fixed, viewer("n-c")]);
    expect([...three.keys()]).toEqual(["n-c"]);
  });

  it("leaves the roster alone when everyone has a picture", () => {
    const roster = [viewer("main", { avatar: "robot" }), viewer("x", { avatar: "letter" })];
    expect(fixAutomaticAvatars(roster, "y", 1)).toBe(roster);
  });
});
