// The full-screen toggle: asks the window shell for the state, sets the opposite, reads it
// back. One toggle at a time; a refusal shows a dismissable banner.
import { createStore, type StoreApi } from "zustand/vanilla";

export interface WindowShell {
  isFullscreen(): Promise<boolean>;
  setFullscreen(fullscreen: boolean): Promise<void>;
}

export interface FullscreenState {
  fullscreen: boolean;
  failed: boolean;
}

export class FullscreenToggle {
  readonly state: StoreApi<FullscreenState> = createStore<FullscreenState>()(() => ({
    fullscreen: false,
    failed: false,
  }));
  private busy = false;

  constructor(private readonly shell: WindowShell) {}

  async toggle(): Promise<void> {
    if (this.busy) return;
    this.busy = true;
    try {
      const now = await this.shell.isFullscreen();
      await this.shell.setFullscreen(!now);
      this.state.setState({ fullscreen: await this.shell.isFullscreen(), failed: false });
    } catch {
      this.state.setState({ failed: true });
    } finally {
      this.busy = false;
    }
  }

  /** Re-reads the state (after a resize); a failed read leaves it as it was. */
  async refresh(): Promise<void> {
    try {
      this.state.setState({ fullscreen: await this.shell.isFullscreen() });
    } catch {
      // the next resize tries again
    }
  }

  dismissFailure(): void {
    this.state.setState({ failed: false });
  }
}
