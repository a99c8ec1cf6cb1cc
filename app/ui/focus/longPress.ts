// Tells a short OK press from a long one (700 ms), ignoring the auto-repeat of a held key.

export const LONG_PRESS_MS = 700;
/** Downs within this time of the tracked press are the key's auto-repeat. */
export const LONG_PRESS_REPEAT_WINDOW_MS = 3000;

export class LongPressDetector {
  private startedAt = -Infinity;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private shortAction: (() => void) | null = null;
  private longFired = false;
  private tracking = false;

  constructor(private readonly now: () => number = () => Date.now()) {}

  down(shortAction: () => void, longAction: () => void): void {
    const at = this.now();
    if (this.tracking && at - this.startedAt < LONG_PRESS_REPEAT_WINDOW_MS) return;
    this.cancel();
    this.tracking = true;
    this.startedAt = at;
    this.shortAction = shortAction;
    this.longFired = false;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.longFired = true;
      longAction();
    }, LONG_PRESS_MS);
  }

  /** Answers whether a press was being tracked; runs the short action unless the long one ran. */
  up(): boolean {
    if (!this.tracking) return false;
    const run = !this.longFired ? this.shortAction : null;
    this.cancel();
    run?.();
    return true;
  }

  holding(): boolean {
    return this.tracking;
  }

  /** Forgets the press without running anything (window blur). */
  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.tracking = false;
    this.shortAction = null;
  }
}
