// The store file that holds the saved state document, as the persistence layer needs it.

export const STATE_FILE_NAME = "ondeo-state.bin";
export const STATE_KEY = "state";

export interface StateFile {
  /**
   * True when the host found the file unreadable when it opened it (the file was set aside
   * and the store started empty): the run then must not write a fresh document over it.
   */
  readonly damaged: boolean;
  /** The value under "state", or undefined when there is none. Rejects when it cannot be read. */
  readState(): Promise<unknown>;
  /** Sets "state" to the text and saves the file. */
  writeState(text: string): Promise<void>;
}

/** Opens the state file; resolves to null outside the native host, where nothing is saved. */
export type OpenStateFile = () => Promise<StateFile | null>;
