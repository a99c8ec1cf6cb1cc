import { describe, expect, it } from "vitest";
import { Pacer } from "./yieldNow";

/** A clock that moves only when told, and a pause that counts its calls. */
function pacedBy(budgetMs: number) {
  const clock = { now: 0 };
  let pauses = 0;
  const pacer = new Pacer(
    async () => {
      pauses++;
    },
    budgetMs,
    () => clock.now,
  );
  return { pacer, clock, pauses: () => pauses };
}

describe("pacing long work", () => {
  it("calls a step due once its time is used, looking at the clock every 64 items", () => {
    const { pacer, clock } = pacedBy(8);
    expect(pacer.due(0)).toBe(false);
    clock.now = 8;
    expect(pacer.due(63)).toBe(false); // between two looks at the clock
    expect(pacer.due(64)).toBe(true);
  });

  it("starts a new step after yielding; breathing yields only when the step is due", async () => {
    const { pacer, clock, pauses } = pacedBy(8);
    await pacer.breathe();
    expect(pauses()).toBe(0);
    clock.now = 9;
    await pacer.breathe();
    expect(pauses()).toBe(1);
    expect(pacer.due(0)).toBe(false); // the new step runs until 17
    clock.now = 17;
    expect(pacer.due(0)).toBe(true);
    await pacer.next();
    expect(pauses()).toBe(2);
  });
});
