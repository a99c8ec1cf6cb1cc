// Where a catalog worker's time goes: each step's end, kept in the worker and handed back with
// its result, then written into the interface's performance timeline, where benchmarks read it.

/** Steps in order, each with the wall-clock time it ended at (milliseconds since the epoch). */
export type WorkTimings = Array<[step: string, at: number]>;

/**
 * Names a step of a load in the page's performance timeline ("catalog:movies:saved:opened"),
 * where benchmarks read where the time goes.
 */
export function markCatalogStep(kind: string, step: string): void {
  globalThis.performance?.mark?.(`catalog:${kind}:${step}`);
}

/** Notes that a step just ended. */
export type MarkStep = (step: string) => void;

/** Milliseconds since the epoch, as precise as the platform allows; comparable across threads. */
function wallClock(): number {
  const clock = globalThis.performance;
  return clock && typeof clock.timeOrigin === "number"
    ? clock.timeOrigin + clock.now()
    : Date.now();
}

export class StepClock {
  readonly steps: WorkTimings = [];
  /** Whether the steps go back with the result. */
  asked = false;

  /** Bound, so that it can be handed around as a `MarkStep`. */
  readonly mark: MarkStep = (step) => {
    this.steps.push([step, wallClock()]);
  };
}

/**
 * Writes a worker's steps into this thread's timeline as marks named `prefix` + step, at the
 * times they happened there (so they fall in order among this thread's own marks).
 */
export function markWorkerSteps(prefix: string, timings: WorkTimings | undefined): void {
  const clock = globalThis.performance;
  if (!timings || typeof clock?.mark !== "function" || typeof clock.timeOrigin !== "number") return;
  for (const [step, at] of timings) {
    try {
      clock.mark(`${prefix}${step}`, { startTime: Math.max(0, at - clock.timeOrigin) });
    } catch {
      // a timeline that takes no start times: the figures are for benchmarks only
    }
  }
}
