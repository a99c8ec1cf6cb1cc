import { describe, expect, it } from "vitest";
import type { Dict, ResumeEntry } from "../records";
import { withResumePosition, type ResumeFields } from "./resume";

const NOW = 1_700_000_000_000;
const empty = (): ResumeFields => ({ resumePositions: {}, watched: {} });
const entry = (at: number, extra: Partial<ResumeEntry> = {}): ResumeEntry => ({
  time: 100,
  duration: 1000,
  at,
  ...extra,
});

describe("saving a film position", () => {
  const key = "p1:movie:7";
  const existing: ResumeFields = { resumePositions: { [key]: entry(1) }, watched: {} };

  it.each([
    { label: "29 s removes the entry", time: 29, resume: undefined, watched: false },
    {
      label: "40 s stores it",
      time: 40,
      resume: { time: 40, duration: 6000, at: NOW },
      watched: false,
    },
    { label: "the last 30 s mark it watched", time: 5975, resume: undefined, watched: true },
    {
      label: "exactly duration − 30 counts as finished",
      time: 5970,
      resume: undefined,
      watched: true,
    },
  ])("$label", ({ time, resume, watched }) => {
    const next = withResumePosition(existing, key, time, 6000, undefined, NOW);
    expect(next.resumePositions[key]).toEqual(resume);
    expect(next.watched[key] !== undefined).toBe(watched);
  });

  it("at 29 s without an entry changes nothing at all", () => {
    const fields = empty();
    expect(withResumePosition(fields, key, 29, 6000, undefined, NOW)).toBe(fields);
  });

  it.each([
    ["an empty key", "", 100, 6000],
    ["a time that is not a number", key, NaN, 6000],
    ["an infinite duration", key, 100, Infinity],
    ["a zero duration", key, 100, 0],
  ])("ignores %s", (_label, k, time, duration) => {
    const fields = empty();
    expect(
      withResumePosition(fields, k as string, time as number, duration as number, undefined, NOW),
    ).toBe(fields);
  });

  it("keeps the first watched time when finished again", () => {
    const fields: ResumeFields = { resumePositions: {}, watched: { [key]: 5 } };
    expect(withResumePosition(fields, key, 5990, 6000, undefined, NOW)).toBe(fields);
  });
});

describe("saving an episode position", () => {
  const key = "p1:episode:42";
  const previous: ResumeFields = {
    resumePositions: { [key]: entry(1, { series: 9, season: 2, episode: 3 }) },
    watched: {},
  };

  it.each([
    { meta: undefined, expected: { series: 9, season: 2, episode: 3 } },
    { meta: { series: 10 }, expected: { series: 10, season: 2, episode: 3 } },
    { meta: { season: 4 }, expected: { series: 9, season: 2, episode: 3 } },
    { meta: { season: 4, episode: 1 }, expected: { series: 9, season: 4, episode: 1 } },
  ])(
    "takes series and the season/episode pair from $meta or the previous entry",
    ({ meta, expected }) => {
      const next = withResumePosition(previous, key, 300, 2400, meta, NOW);
      expect(next.resumePositions[key]).toEqual({
        time: 300,
        duration: 2400,
        at: NOW,
        ...expected,
      });
    },
  );

  it("never stores half a season/episode pair", () => {
    const next = withResumePosition(empty(), key, 300, 2400, { episode: 5 }, NOW);
    expect(next.resumePositions[key]).toEqual({ time: 300, duration: 2400, at: NOW });
  });
});

describe("saving a replay position", () => {
  const key = "p1:replay:5_1700000000";

  it("within its last 30 s marks it watched and keeps the entry below the duration", () => {
    const next = withResumePosition(empty(), key, 3600, 3600, { title: "Journal" }, NOW);
    expect(next.watched[key]).toBe(NOW);
    expect(next.resumePositions[key]).toEqual({
      time: 3599,
      duration: 3600,
      at: NOW,
      title: "Journal",
    });
  });

  it("under 30 s stores no entry", () => {
    const next = withResumePosition(empty(), key, 20, 3600, { title: "Journal" }, NOW);
    expect(next.resumePositions).toEqual({});
  });

  it("keeps the previous title when none is given", () => {
    const fields: ResumeFields = {
      resumePositions: { [key]: entry(1, { title: "Météo" }) },
      watched: {},
    };
    expect(
      withResumePosition(fields, key, 60, 600, undefined, NOW).resumePositions[key].title,
    ).toBe("Météo");
  });

  it("the 51st replay of one profile pushes out its oldest, not another profile's", () => {
    const positions: Dict<ResumeEntry> = { "p2:replay:1_1": entry(0) };
    for (let i = 0; i < 50; i++) positions[`p1:replay:1_${i}`] = entry(10 + i);
    const next = withResumePosition(
      { resumePositions: positions, watched: {} },
      "p1:replay:2_0",
      60,
      600,
      undefined,
      NOW,
    );
    expect(Object.keys(next.resumePositions)).toHaveLength(51);
    expect(next.resumePositions["p1:replay:1_0"]).toBeUndefined();
    expect(next.resumePositions["p2:replay:1_1"]).toBeDefined();
    expect(next.resumePositions["p1:replay:2_0"]).toBeDefined();
  });
});

describe("size caps", () => {
  it("the 201st resume entry pushes out the one with the oldest `at`", () => {
    const positions: Dict<ResumeEntry> = {};
    for (let i = 0; i < 200; i++) positions[`p1:movie:${i}`] = entry(i === 77 ? 1 : 1000 + i);
    const next = withResumePosition(
      { resumePositions: positions, watched: {} },
      "p1:movie:999",
      60,
      600,
      undefined,
      NOW,
    );
    expect(Object.keys(next.resumePositions)).toHaveLength(200);
    expect(next.resumePositions["p1:movie:77"]).toBeUndefined();
    expect(next.resumePositions["p1:movie:999"]).toBeDefined();
  });

  it("the 2001st watched mark pushes out the oldest mark", () => {
    const watched: Dict<number> = {};
    for (let i = 0; i < 2000; i++) watched[`p1:movie:${i}`] = i === 1234 ? 3 : 100 + i;
    const next = withResumePosition(
      { resumePositions: {}, watched },
      "p1:movie:5000",
      590,
      600,
      undefined,
      NOW,
    );
    expect(Object.keys(next.watched)).toHaveLength(2000);
    expect(next.watched["p1:movie:1234"]).toBeUndefined();
    expect(next.watched["p1:movie:5000"]).toBe(NOW);
  });
});
