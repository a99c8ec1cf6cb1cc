// Gives the event loop a turn between two steps of long work on the interface thread, so that
// keys and frames are handled while a big catalog is unpacked.

let channel: MessageChannel | null = null;
const waiting: Array<() => void> = [];

/** Resolves on a fresh task: a message port where available (no timer clamping), else a timer. */
export function yieldNow(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel === "undefined") {
      setTimeout(resolve, 0);
      return;
    }
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = () => waiting.shift()?.();
      // Under Node (tests, tools) an open port would otherwise keep the process alive.
      (channel.port1 as unknown as { unref?: () => void }).unref?.();
    }
    waiting.push(resolve);
    channel.port2.postMessage(null);
  });
}

export type Yield = () => Promise<void>;

/**
 * How long one step of long work may hold the interface thread: half a frame, so that a step
 * with a garbage collection landing in it still stays far from a noticeable stall.
 */
export const STEP_BUDGET_MS = 8;

/** Items a loop works through between two looks at the clock. */
const ITEMS_PER_CLOCK_READ = 64;

/**
 * Cuts long work into steps of about `budgetMs`: loops ask `due` now and then and yield with
 * `next`; work that comes in pieces calls `breathe` after each piece.
 */
export class Pacer {
  readonly #pause: Yield;
  readonly #budgetMs: number;
  readonly #now: () => number;
  #deadline: number;

  constructor(
    pause: Yield,
    budgetMs = STEP_BUDGET_MS,
    now: () => number = () => performance.now(),
  ) {
    this.#pause = pause;
    this.#budgetMs = budgetMs;
    this.#now = now;
    this.#deadline = now() + budgetMs;
  }

  /** Whether the step has used its time; read at item `index` of a loop (cheap between reads). */
  due(index: number): boolean {
    return index % ITEMS_PER_CLOCK_READ === 0 && this.#now() >= this.#deadline;
  }

  /** Yields to the event loop and starts a new step. */
  async next(): Promise<void> {
    await this.#pause();
    this.#deadline = this.#now() + this.#budgetMs;
  }

  /** Yields only when the step has used its time. */
  breathe(): Promise<void> {
    return this.#now() >= this.#deadline ? this.next() : Promise.resolve();
  }
}
