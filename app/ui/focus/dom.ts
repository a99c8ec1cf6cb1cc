// Element helpers of the focus model: the focusable set, regions, focusing with scrolling.
import { isRegionName, MARKERS, REGION_ATTRIBUTE, type RegionName } from "./regions";
import type { Box } from "./spatial";

const FOCUSABLE =
  'button:not([disabled]), a[href], input:not([disabled]):not([type="hidden"]), ' +
  'select:not([disabled]), [tabindex="0"]';
const LINEAR =
  'button:not([disabled]), input:not([disabled]):not([type="hidden"]), ' +
  'select:not([disabled]), [tabindex="0"]:not(a[href])';

function shown(element: Element): boolean {
  return element.getClientRects().length > 0 && !element.closest("[hidden], [inert]");
}

/** Whether the element belongs to the focusable set of any container holding it. */
export function isFocusTarget(element: Element): boolean {
  return element.matches(FOCUSABLE) && shown(element);
}

/** Focus targets of a container in document order, only those with a layout box. */
export function focusableSet(container: ParentNode, linear = false): HTMLElement[] {
  const found = container.querySelectorAll<HTMLElement>(linear ? LINEAR : FOCUSABLE);
  return Array.from(found).filter(shown);
}

export function boxOf(element: Element): Box {
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

/** Focuses without the browser's own scrolling, then scrolls the element just into view. */
export function focusElement(element: HTMLElement): void {
  element.focus({ preventScroll: true });
  element.scrollIntoView({ block: "nearest", inline: "nearest" });
}

export function regionElement(name: RegionName, root: ParentNode = document): HTMLElement | null {
  return root.querySelector<HTMLElement>(`[${REGION_ATTRIBUTE}="${name}"]`);
}

export function regionOf(
  element: Element | null,
): { name: RegionName; element: HTMLElement } | null {
  const found = element?.closest<HTMLElement>(`[${REGION_ATTRIBUTE}]`);
  const name = found?.getAttribute(REGION_ATTRIBUTE);
  return found && isRegionName(name) ? { name, element: found } : null;
}

export function activeElement(): HTMLElement | null {
  const active = document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

/** Inputs, text areas, selects and editable elements keep their own keys. */
export function isTextField(element: Element | null): boolean {
  if (!(element instanceof HTMLElement)) return false;
  if (element.isContentEditable) return true;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  if (!(element instanceof HTMLInputElement)) return false;
  return !["button", "checkbox", "radio", "range", "submit", "reset", "color"].includes(
    element.type,
  );
}

/** Destructive and secondary buttons are never the first target of a region. */
export function isExcludedFirst(element: Element): boolean {
  return element.matches(`[${MARKERS.notFirst}], .${MARKERS.danger}`);
}

/**
 * An unpressed option of a choice group gives way to the group's pressed option, when there
 * is exactly one enabled pressed button among its siblings.
 */
export function pressedChoice(element: HTMLElement): HTMLElement {
  if (element.getAttribute("aria-pressed") !== "false" || !element.parentElement) return element;
  const pressed = Array.from(element.parentElement.children).filter(
    (sibling): sibling is HTMLButtonElement =>
      sibling instanceof HTMLButtonElement &&
      !sibling.disabled &&
      sibling.getAttribute("aria-pressed") === "true",
  );
  return pressed.length === 1 ? pressed[0] : element;
}
