// Collects typed channel-number digits and commits the number after a pause.

export const NUMBER_ENTRY_DELAY_MS = 1600;
const MAX_DIGITS = 4;

export class NumberEntryBuffer {
  private digits = "";
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly commit: (value: number) => void,
    private readonly delay = NUMBER_ENTRY_DELAY_MS,
  ) {}

  /** Accepts one digit (keeping the last four typed); refuses anything else. */
  push(character: string): boolean {
    if (!/^[0-9]$/.test(character)) return false;
    this.digits = (this.digits + character).slice(-MAX_DIGITS);
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), this.delay);
    return true;
  }

  /** Commits at once; answers whether anything was pending. */
  flush(): boolean {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (!this.digits) return false;
    const value = Number(this.digits);
    this.digits = "";
    this.commit(value);
    return true;
  }

  /** The digits typed so far. */
  get pending(): string {
    return this.digits;
  }
}
