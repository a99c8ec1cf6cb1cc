// What the portal was asked, so that tests and benchmarks can tell whether the program went to
// the network at all: one entry per request, named by its action.

export interface RequestEntry {
  /** The path served, without any fault prefix. */
  path: string;
  /** The `action` of a player_api.php request ("" for the account check), else null. */
  action: string | null;
  at: number;
}

export class RequestLog {
  #entries: RequestEntry[] = [];
  /** Called with each request as it comes (the command line's --log). */
  onRecord: ((entry: RequestEntry) => void) | null = null;

  record(path: string, query: URLSearchParams): void {
    const action = path === "/player_api.php" ? (query.get("action") ?? "") : null;
    const entry = { path, action, at: Date.now() };
    this.#entries.push(entry);
    this.onRecord?.(entry);
  }

  /** The requests since the last `clear`, oldest first. */
  entries(): RequestEntry[] {
    return [...this.#entries];
  }

  /** How many player_api.php requests asked for `action` (every request when omitted). */
  count(action?: string): number {
    if (action === undefined) return this.#entries.length;
    return this.#entries.filter((entry) => entry.action === action).length;
  }

  clear(): void {
    this.#entries = [];
  }
}
