// Faults on demand. A base address ending in /fault/<spec> makes every request under it
// misbehave, e.g. http://127.0.0.1:8731/fault/slow-first-byte=3000,no-length — so tests pick
// faults through the server address alone, from any process, without shared state.

export interface Faults {
  /** Wait this long (ms) before the status line. */
  slowFirstByte?: number;
  /** Spread the body over this long (ms). */
  slowBody?: number;
  /** Answer with this status and an HTML page. */
  status?: number;
  /** Announce the whole length, send half the body, then drop the connection. */
  truncate?: boolean;
  /** Answer 200 with an HTML page instead of JSON. */
  notJson?: boolean;
  /** Answer list actions with an object instead of a list. */
  notArray?: boolean;
  /** Drop the connection without any answer. */
  reset?: boolean;
  /** Send the body without a content-length. */
  noLength?: boolean;
}

const FAULT_PREFIX = /^\/fault\/([^/]+)(\/.*)$/;
const DEFAULT_DELAY_MS = 30_000;

export class FaultSpecError extends Error {}

export function parseFaults(spec: string): Faults {
  const faults: Faults = {};
  for (const part of decodeURIComponent(spec).split(",")) {
    const [name, value] = part.split("=", 2);
    const number = value === undefined ? undefined : Number(value);
    if (number !== undefined && !(Number.isFinite(number) && number >= 0)) {
      throw new FaultSpecError(`bad value in fault ${part}`);
    }
    switch (name) {
      case "slow-first-byte":
        faults.slowFirstByte = number ?? DEFAULT_DELAY_MS;
        break;
      case "slow-body":
        faults.slowBody = number ?? DEFAULT_DELAY_MS;
        break;
      case "status":
        if (number === undefined || number < 100 || number > 599)
          throw new FaultSpecError("status needs a code");
        faults.status = number;
        break;
      case "truncate":
        faults.truncate = true;
        break;
      case "not-json":
        faults.notJson = true;
        break;
      case "not-array":
        faults.notArray = true;
        break;
      case "reset":
        faults.reset = true;
        break;
      case "no-length":
        faults.noLength = true;
        break;
      default:
        throw new FaultSpecError(`unknown fault ${name}`);
    }
  }
  return faults;
}

/** Splits a request path into its faults and the path the portal serves. */
export function splitFaultPrefix(path: string): { faults: Faults; path: string } {
  const match = FAULT_PREFIX.exec(path);
  if (!match) return { faults: {}, path };
  return { faults: parseFaults(match[1]), path: match[2] };
}
