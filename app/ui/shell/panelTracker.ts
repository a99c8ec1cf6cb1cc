// Which panel shows: it follows the region of the focused element. While a pointer button is
// down the change waits for its release, so that a click does not slide the target away.
import { FOCUS_EVENTS, regionOf } from "../focus";

export type PanelState = "menu" | "categories" | "none";

/** The panel for the focused region; before any region had focus it depends on the view. */
export function panelFor(region: string | null, onHome: boolean): PanelState {
  if (region === "menu") return "menu";
  if (region === "categories") return "categories";
  if (region === "content" || region === "settings") return "none";
  return onHome ? "none" : "menu";
}

export class PanelTracker {
  private panel: PanelState;
  private pointerDown = false;
  private hadRegion = false;
  private pendingTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly onHome: () => boolean,
    private readonly publish: (panel: PanelState) => void,
  ) {
    this.panel = onHome() ? "none" : "menu";
  }

  current(): PanelState {
    return this.panel;
  }

  install(): () => void {
    const listeners: Array<[EventTarget, string, EventListener]> = [
      [document, "focusin", this.onFocus],
      [window, "pointerdown", this.onPointerDown],
      [window, "pointerup", this.onPointerUp],
      [window, "pointercancel", this.onPointerUp],
      [window, "keydown", this.onKey],
    ];
    for (const [target, type, listener] of listeners) target.addEventListener(type, listener, true);
    return () => {
      for (const [target, type, listener] of listeners)
        target.removeEventListener(type, listener, true);
      if (this.pendingTimer !== null) clearTimeout(this.pendingTimer);
    };
  }

  /** Recomputes from the focused element (a view switch before any focus, for example). */
  readonly apply = () => {
    const region = regionOf(document.activeElement)?.name ?? null;
    if (region) this.hadRegion = true;
    else if (this.hadRegion) return;
    const next = panelFor(region, this.onHome());
    if (next === this.panel) return;
    this.panel = next;
    this.publish(next);
    requestAnimationFrame(() => window.dispatchEvent(new Event(FOCUS_EVENTS.panelsMoved)));
  };

  private readonly onFocus = () => {
    if (!this.pointerDown) this.apply();
  };

  private readonly onPointerDown = () => {
    this.pointerDown = true;
  };

  private readonly onPointerUp = () => {
    if (!this.pointerDown) return;
    this.pointerDown = false;
    this.pendingTimer = setTimeout(() => {
      this.pendingTimer = null;
      this.apply();
    }, 0);
  };

  private readonly onKey = () => {
    this.pointerDown = false;
  };
}
