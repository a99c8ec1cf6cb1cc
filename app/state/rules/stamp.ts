// The stamp rule: a rewrite of a record compared across devices always counts as newer, even
// when the clock has not advanced or has gone back.

/** The `at` for a rewrite of a record whose previous copy carried `previousAt`. */
export function nextStamp(previousAt: number | undefined, now: number = Date.now()): number {
  return previousAt === undefined || !Number.isFinite(previousAt)
    ? now
    : Math.max(now, previousAt + 1);
}
