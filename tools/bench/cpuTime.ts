// Timing for benchmarks on a shared machine: CPU time of this process (user + system), which a
// crowded scheduler does not inflate, next to wall-clock time.

export interface Timed<T> {
  /** CPU milliseconds. */
  cpu: number;
  /** Wall-clock milliseconds. */
  wall: number;
  value: T;
}

function cpuNow(): number {
  const usage = process.cpuUsage();
  return (usage.user + usage.system) / 1000;
}

export function timed<T>(run: () => T): Timed<T> {
  const cpu = cpuNow();
  const wall = performance.now();
  const value = run();
  return { cpu: cpuNow() - cpu, wall: performance.now() - wall, value };
}

export function milliseconds(value: number): string {
  return `${value.toFixed(value < 10 ? 2 : 0)} ms`;
}
