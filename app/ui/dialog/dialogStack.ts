// The open modal dialogs, topmost last. The global key handler stays out while any is open.

export interface OpenDialog {
  element: HTMLElement;
  /** What had the focus before the dialog opened. */
  opener: Element | null;
}

const stack: OpenDialog[] = [];

export function pushDialog(entry: OpenDialog): void {
  stack.push(entry);
}

export function removeDialog(element: HTMLElement): OpenDialog | null {
  const at = stack.findIndex((entry) => entry.element === element);
  return at < 0 ? null : stack.splice(at, 1)[0];
}

export function isTopDialog(element: HTMLElement): boolean {
  return stack.at(-1)?.element === element;
}

export function anyDialogOpen(): boolean {
  return stack.length > 0;
}
