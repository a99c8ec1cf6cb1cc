// Tells fresh key presses from repeats, also on systems whose key events never carry the
// repeat flag (remote front ends, some input methods): a second down of the same key within
// 60 ms, or a down of a key that was never released, counts as a repeat.

/** Two downs closer than this are a repeat even without the flag. */
export const REPEAT_BURST_MS = 60;
/** A key not released since its last down repeats within this time (once key-ups are seen). */
export const HELD_KEY_MS = 1000;

interface KeyRecord {
  downAt: number;
  released: boolean;
}

export class RepeatFilter {
  private readonly keys = new Map<string, KeyRecord>();
  private seenKeyUp = false;

  /** Records a key-down at `now`; answers whether it counts as a repeat. */
  down(name: string, now: number, flaggedRepeat = false): boolean {
    const previous = this.keys.get(name);
    const repeated =
      flaggedRepeat ||
      (previous !== undefined && now - previous.downAt < REPEAT_BURST_MS) ||
      (previous !== undefined &&
        this.seenKeyUp &&
        !previous.released &&
        now - previous.downAt < HELD_KEY_MS);
    this.keys.set(name, { downAt: now, released: false });
    return repeated;
  }

  up(name: string): void {
    this.seenKeyUp = true;
    const record = this.keys.get(name);
    if (record) record.released = true;
  }

  /** Window blur or a hidden document: nothing is held any more. */
  releaseAll(): void {
    for (const record of this.keys.values()) record.released = true;
  }
}
