// The small "start / end of the list" label shown when focus stops at either end of a list.
import { MARKERS } from "./regions";
import type { EdgeSide } from "./gridStep";

export const EDGE_TIP_VISIBLE_MS = 1000;

export type EdgeTexts = () => Record<EdgeSide, string>;

export class ListEdgeTip {
  private element: HTMLElement | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly texts: EdgeTexts) {}

  show(list: Element, side: EdgeSide): void {
    const tip = this.ensureElement();
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
    const box = list.getBoundingClientRect();
    tip.textContent = this.texts()[side];
    tip.setAttribute(MARKERS.listEdge, side);
    const height = tip.offsetHeight || rem * 2;
    const wanted = side === "start" ? box.top : box.bottom - 0.8 * rem - height;
    const top = Math.min(Math.max(wanted, 1.25 * rem), window.innerHeight - rem - height);
    tip.style.left = `${box.left + box.width / 2}px`;
    tip.style.top = `${top}px`;
    tip.classList.add("tv-edge-tip--shown");
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.hide(), EDGE_TIP_VISIBLE_MS);
  }

  private hide(): void {
    this.timer = null;
    this.element?.classList.remove("tv-edge-tip--shown");
    this.element?.removeAttribute(MARKERS.listEdge);
  }

  private ensureElement(): HTMLElement {
    if (this.element?.isConnected) return this.element;
    const tip = document.createElement("div");
    tip.className = "tv-edge-tip";
    tip.setAttribute("role", "status");
    tip.setAttribute("aria-live", "polite");
    document.body.appendChild(tip);
    this.element = tip;
    return tip;
  }

  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.element?.remove();
    this.element = null;
  }
}
