// The focus operations every screen relies on: entering and leaving regions, and the
// spatial, row and linear arrow moves within a container.
import {
  activeElement,
  boxOf,
  focusableSet,
  focusElement,
  isExcludedFirst,
  pressedChoice,
  regionElement,
} from "./dom";
import type { FocusMemory } from "./memory";
import { FOCUS_EVENTS, MARKERS, parentChain, type RegionName } from "./regions";
import { acceptsLinearFallback, pickInRow, pickSpatial } from "./spatial";

export interface NavigationContext {
  memory: FocusMemory;
  /** The memory key of the settings focus for the current source and profile. */
  settingsMemoryKey(): string;
}

const FIRST_CANDIDATES = 'button:not([disabled]), input:not([disabled]), [tabindex="0"]';

function isSettingsTextInput(element: Element): boolean {
  if (element instanceof HTMLTextAreaElement) return true;
  return (
    element instanceof HTMLInputElement && !["range", "checkbox", "radio"].includes(element.type)
  );
}

function entryTarget(
  name: RegionName,
  region: HTMLElement,
  context: NavigationContext,
): HTMLElement | null {
  const excluded = (element: Element) =>
    isExcludedFirst(element) || (name === "settings" && isSettingsTextInput(element));
  if (name === "settings") {
    const key = context.settingsMemoryKey();
    if (context.memory.has(key)) {
      const remembered = focusableSet(region)[context.memory.read(key).index];
      if (remembered && !excluded(remembered)) return remembered;
    }
  }
  const selected = region.querySelector<HTMLElement>(`[${MARKERS.selected}="true"]`);
  if (selected) return selected;
  const candidates = Array.from(region.querySelectorAll<HTMLElement>(FIRST_CANDIDATES));
  return candidates.find((element) => !excluded(element)) ?? candidates[0] ?? null;
}

/** Enters a region: its grid may take the focus itself, else the best entry target. */
export function enterRegion(name: RegionName, context: NavigationContext): boolean {
  const region = regionElement(name);
  if (!region) return false;
  const gridRoot = region.hasAttribute(MARKERS.catalogRoot)
    ? region
    : region.querySelector<HTMLElement>(`[${MARKERS.catalogRoot}]`);
  if (gridRoot) {
    const event = new Event(FOCUS_EVENTS.enter, { cancelable: true });
    if (!gridRoot.dispatchEvent(event)) return true;
  }
  const target = entryTarget(name, region, context);
  focusElement(target ? pressedChoice(target) : region);
  return true;
}

export function enterRegionNextFrame(name: RegionName, context: NavigationContext): void {
  requestAnimationFrame(() => enterRegion(name, context));
}

/** Goes up the parent chain until a region is entered; with no region, enters the menu. */
export function leaveToParent(name: RegionName | null, context: NavigationContext): boolean {
  if (!name) return enterRegion("menu", context);
  return parentChain(name).some((parent) => enterRegion(parent, context));
}

export function spatialMove(container: HTMLElement, arrow: string): boolean {
  const set = focusableSet(container);
  const from = activeElement();
  const at = from ? set.indexOf(from) : -1;
  if (!from || at < 0) {
    if (set[0]) focusElement(set[0]);
    return set.length > 0;
  }
  const others = set.filter((element) => element !== from);
  const fromBox = boxOf(from);
  const picked = pickSpatial(fromBox, others.map(boxOf), arrow);
  const vertical = arrow === "ArrowUp" || arrow === "ArrowDown";
  let target: HTMLElement | undefined = picked >= 0 ? others[picked] : undefined;
  if (!target && vertical) {
    const linear = focusableSet(container, true);
    const next = linear[linear.indexOf(from) + (arrow === "ArrowUp" ? -1 : 1)];
    if (next && acceptsLinearFallback(fromBox, boxOf(next), arrow)) target = next;
  }
  if (!target) return false;
  focusElement(vertical ? pressedChoice(target) : target);
  return true;
}

export function rowMove(container: HTMLElement, arrow: "ArrowLeft" | "ArrowRight"): boolean {
  const from = activeElement();
  if (!from) return false;
  const others = focusableSet(container).filter((element) => element !== from);
  const picked = pickInRow(boxOf(from), others.map(boxOf), arrow);
  if (picked < 0) return false;
  focusElement(others[picked]);
  return true;
}

export function linearMove(container: HTMLElement, step: -1 | 1): boolean {
  const set = focusableSet(container, true);
  if (set.length === 0) return false;
  const from = activeElement();
  const at = from ? set.indexOf(from) : -1;
  const target = at < 0 ? set[0] : set[Math.min(set.length - 1, Math.max(0, at + step))];
  if (target !== from) focusElement(target);
  return true;
}
