import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LongPressDetector } from "./longPress";
import { FocusMemory, MEMORY_LIMIT } from "./memory";
import { NumberEntryBuffer } from "./numberBuffer";
import { RepeatFilter } from "./repeatFilter";

describe("repeat filter", () => {
  it.each([
    // [sequence of events, whether the last down is a repeat]
    [
      "two downs 50 ms apart, no flag",
      [
        ["d", 0],
        ["d", 50],
      ],
      true,
    ],
    [
      "two downs 60 ms apart before any key-up is seen",
      [
        ["d", 0],
        ["d", 60],
      ],
      false,
    ],
    ["flagged by the event", [["d", 0, true]], true],
    [
      "held (no up) within 1 s once key-ups exist",
      [
        ["u", 0],
        ["d", 10],
        ["d", 900],
      ],
      true,
    ],
    [
      "held longer than 1 s",
      [
        ["u", 0],
        ["d", 10],
        ["d", 1010],
      ],
      false,
    ],
    [
      "released in between",
      [
        ["u", 0],
        ["d", 10],
        ["u", 100],
        ["d", 200],
      ],
      false,
    ],
  ] as const)("%s", (_name, events, expected) => {
    const filter = new RepeatFilter();
    let last = false;
    for (const [type, at, flag] of events as readonly (readonly [string, number, boolean?])[]) {
      if (type === "u") filter.up("Enter");
      else last = filter.down("Enter", at, flag ?? false);
    }
    expect(last).toBe(expected);
  });

  it("treats every key as released after a blur", () => {
    const filter = new RepeatFilter();
    filter.up("x");
    filter.down("ArrowDown", 0);
    filter.releaseAll();
    expect(filter.down("ArrowDown", 500)).toBe(false);
  });

  it("keeps keys apart", () => {
    const filter = new RepeatFilter();
    filter.down("ArrowDown", 0);
    expect(filter.down("ArrowUp", 10)).toBe(false);
  });
});

describe("timers", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("long press: 700 ms fires the long action only; a short press the short one", () => {
    const detector = new LongPressDetector(() => Date.now());
    const calls: string[] = [];
    detector.down(
      () => calls.push("short"),
      () => calls.push("long"),
    );
    vi.advanceTimersByTime(699);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    // auto-repeat downs while held are ignored
    detector.down(
      () => calls.push("short2"),
      () => calls.push("long2"),
    );
    expect(detector.up()).toBe(true);
    expect(calls).toEqual(["long"]);

    detector.down(
      () => calls.push("short"),
      () => calls.push("long"),
    );
    vi.advanceTimersByTime(200);
    expect(detector.holding()).toBe(true);
    expect(detector.up()).toBe(true);
    expect(detector.up()).toBe(false);
    vi.advanceTimersByTime(1000);
    expect(calls).toEqual(["long", "short"]);
  });

  it("long press: a blur cancels without running anything", () => {
    const detector = new LongPressDetector();
    const calls: string[] = [];
    detector.down(
      () => calls.push("short"),
      () => calls.push("long"),
    );
    detector.cancel();
    vi.advanceTimersByTime(1000);
    expect(detector.up()).toBe(false);
    expect(calls).toEqual([]);
  });

  it("number buffer keeps the last four digits and commits after the pause", () => {
    const committed: number[] = [];
    const buffer = new NumberEntryBuffer((n) => committed.push(n));
    for (const c of "123456") expect(buffer.push(c)).toBe(true);
    expect(buffer.push("a")).toBe(false);
    expect(buffer.push("12")).toBe(false);
    expect(buffer.pending).toBe("3456");
    vi.advanceTimersByTime(1599);
    expect(committed).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(committed).toEqual([3456]);
    expect(buffer.pending).toBe("");
  });

  it("number buffer flushes at once and answers whether anything was pending", () => {
    const committed: number[] = [];
    const buffer = new NumberEntryBuffer((n) => committed.push(n), 500);
    expect(buffer.flush()).toBe(false);
    buffer.push("0");
    buffer.push("7");
    expect(buffer.flush()).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(committed).toEqual([7]);
  });
});

describe("focus memory", () => {
  it("reads 0/0 for a missing key and merges writes", () => {
    const memory = new FocusMemory();
    expect(memory.read("x")).toEqual({ index: 0, top: 0 });
    memory.write("x", { index: 4, id: 77 });
    memory.write("x", { top: 300 });
    expect(memory.read("x")).toEqual({ index: 4, top: 300, id: 77 });
  });

  it("drops the oldest-written entry beyond 200, rewriting refreshes an entry", () => {
    const memory = new FocusMemory();
    for (let i = 0; i < MEMORY_LIMIT; i++) memory.write(`k${i}`, { index: i });
    memory.write("k0", { top: 1 });
    memory.write("new", { index: 1 });
    expect(memory.size).toBe(MEMORY_LIMIT);
    expect(memory.has("k0")).toBe(true);
    expect(memory.has("k1")).toBe(false);
    memory.clear();
    expect(memory.size).toBe(0);
  });
});
