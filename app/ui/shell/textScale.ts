// Keeps the root font size in step with the window size and the display density, and tells
// grids through "tv-scale-change" when it changed.
import { FOCUS_EVENTS, isPhoneLayout, rootFontSize } from "../focus";

const COARSE_POINTER = "(pointer: coarse)";

export function phoneLayoutNow(): boolean {
  const coarse = window.matchMedia?.(COARSE_POINTER).matches ?? false;
  return isPhoneLayout(coarse, window.innerWidth, window.innerHeight);
}

export function currentRootFontSize(): number {
  return parseFloat(document.documentElement.style.fontSize) || 16;
}

/** Applies the scale now and on every resize; `density()` is read each time. */
export function installTextScale(density: () => string): { update(): void; dispose(): void } {
  const update = () => {
    const size = rootFontSize(window.innerWidth, window.innerHeight, density(), phoneLayoutNow());
    const text = `${size}px`;
    const root = document.documentElement;
    if (root.style.fontSize === text) return;
    root.style.fontSize = text;
    window.dispatchEvent(new Event(FOCUS_EVENTS.scaleChange));
  };
  update();
  window.addEventListener("resize", update);
  return { update, dispose: () => window.removeEventListener("resize", update) };
}
