// The CPU time a thread of another process has used, sampled every millisecond from
// /proc/<pid>/task/<tid>/schedstat. On a shared machine a thread that waits for a core is not
// blocked by its own work: the time it ran during a stall tells the stall's length on a quiet
// machine far better than the wall clock does.
import { readFileSync } from "node:fs";

export class ThreadCpuClock {
  readonly #file: string;
  /** Pairs of wall-clock epoch milliseconds and CPU milliseconds used, in time order. */
  readonly #samples: Array<[number, number]> = [];
  readonly #timer: ReturnType<typeof setInterval>;

  /** Samples the thread `tid` of `pid` (its main thread when omitted) until `stop`. */
  constructor(pid: number, tid = pid) {
    this.#file = `/proc/${pid}/task/${tid}/schedstat`;
    this.#timer = setInterval(() => this.#sample(), 1);
  }

  #sample(): void {
    try {
      const nanoseconds = Number(readFileSync(this.#file, "utf8").split(" ")[0]);
      this.#samples.push([performance.timeOrigin + performance.now(), nanoseconds / 1e6]);
    } catch {
      // the process is gone
    }
  }

  stop(): void {
    clearInterval(this.#timer);
  }

  /** CPU milliseconds used between two epoch times (interpolated between samples). */
  between(from: number, to: number): number {
    return this.#at(to) - this.#at(from);
  }

  #at(time: number): number {
    const samples = this.#samples;
    if (samples.length === 0) return 0;
    if (time <= samples[0][0]) return samples[0][1];
    let low = 0;
    let high = samples.length - 1;
    if (time >= samples[high][0]) return samples[high][1];
    while (high - low > 1) {
      const middle = (low + high) >> 1;
      if (samples[middle][0] <= time) low = middle;
      else high = middle;
    }
    const [t0, c0] = samples[low];
    const [t1, c1] = samples[high];
    return c0 + ((c1 - c0) * (time - t0)) / (t1 - t0);
  }
}
