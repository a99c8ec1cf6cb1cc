// The keyboard model of poster grids and long lists: roving focus, Home/End, row steps with
// edge confirmation, header actions above the grid, and leaving to the categories.
import { focusElement, isFocusTarget, regionOf } from "./dom";
import {
  stepFromHeader,
  verticalStep,
  type EdgeMark,
  type EdgeSide,
  type StepResult,
} from "./gridStep";
import { REMOTE_OK_KEYS } from "./keys";
import { MARKERS } from "./regions";
import { hasModifier } from "./service";

/** What the navigator needs from the focus service. */
export interface GridFocus {
  isRepeated(event: KeyboardEvent): boolean;
  leaveToParent(name: "content"): boolean;
  showListEdgeTip(list: Element, side: EdgeSide): void;
}

/** What the navigator needs from the component that draws the grid. */
export interface GridView {
  readonly container: HTMLElement;
  readonly grid: boolean;
  count(): number;
  columns(): number;
  current(): number;
  /** Builds the item's row if needed, scrolls it into place and focuses the item. */
  focusIndex(index: number): void;
  select(index: number): void;
  right?(index: number): void;
}

export class GridNavigator {
  private edge: EdgeMark | null = null;

  constructor(
    private readonly focus: GridFocus,
    private readonly view: GridView,
  ) {}

  /** Moves the roving focus; any move forgets the edge a press stopped at. */
  moveTo(index: number, tip?: EdgeSide): void {
    const count = this.view.count();
    if (count === 0) return;
    this.edge = null;
    this.view.focusIndex(Math.min(count - 1, Math.max(0, index)));
    if (tip) this.focus.showListEdgeTip(this.view.container, tip);
  }

  /** "tv-enter": the grid focuses its own current item. */
  readonly onEnter = (event: Event) => {
    if (this.view.count() === 0) return;
    event.preventDefault();
    this.view.focusIndex(Math.min(this.view.current(), this.view.count() - 1));
  };

  readonly onKeyDown = (event: KeyboardEvent) => {
    if (hasModifier(event) || event.isComposing) return;
    const { view } = this;
    const onContainer = event.target === view.container;
    const repeated = this.focus.isRepeated(event);
    this.markHeld(repeated);
    const handled = () => {
      event.preventDefault();
      event.stopPropagation();
    };
    const key = event.key;
    const current = view.current();
    const columns = view.grid ? Math.max(1, view.columns()) : 1;
    switch (key) {
      case "Home":
      case "End":
        handled();
        this.moveTo(key === "Home" ? 0 : view.count() - 1);
        return;
      case "ArrowUp":
      case "ArrowDown":
        handled();
        if (onContainer) this.moveTo(current);
        else this.apply(this.step(current, key === "ArrowUp" ? -1 : 1, repeated));
        return;
      case "ArrowLeft":
        handled();
        if (view.grid && current % columns > 0) this.moveTo(current - 1);
        else if (!repeated) this.focus.leaveToParent("content");
        return;
      case "ArrowRight":
        handled();
        if (view.grid) {
          const lastColumn = current % columns === columns - 1;
          if (!lastColumn && current < view.count() - 1) this.moveTo(current + 1);
        } else if (!repeated) view.right?.(current);
        return;
      default:
        if (REMOTE_OK_KEYS.has(key) || (key === "Enter" && onContainer)) {
          handled();
          if (!repeated && view.count() > 0) view.select(current);
        }
    }
  };

  /** Any key-up ends a hold; so does the focus leaving the grid. */
  readonly onKeyUp = () => this.markHeld(false);
  readonly onFocusOut = (event: FocusEvent) => {
    if (!(event.relatedTarget instanceof Node && this.view.container.contains(event.relatedTarget)))
      this.markHeld(false);
  };

  /** Marks the root while a key repeats on it, so that styles can skip their animations. */
  private markHeld(held: boolean): void {
    const { container } = this.view;
    if (container.hasAttribute(MARKERS.keysHeld) !== held)
      container.toggleAttribute(MARKERS.keysHeld, held);
  }

  /** Keys on the header actions above the grid (listened to on the region). */
  readonly onHeaderKeyDown = (event: KeyboardEvent) => {
    const target = event.target as HTMLElement | null;
    if (!target?.hasAttribute(MARKERS.contentAction) || hasModifier(event)) return;
    const headers = this.headerActions();
    const at = headers.indexOf(target);
    if (at < 0) return;
    const repeated = this.focus.isRepeated(event);
    const key = event.key;
    if (key === "ArrowUp" || key === "ArrowDown") {
      event.preventDefault();
      event.stopPropagation();
      const columns = this.view.grid ? Math.max(1, this.view.columns()) : 1;
      const column = this.view.current() % columns;
      const direction = key === "ArrowUp" ? -1 : 1;
      this.apply(stepFromHeader(column, this.view.count(), columns, direction, repeated));
    } else if (key === "ArrowLeft" || key === "ArrowRight") {
      event.preventDefault();
      event.stopPropagation();
      const next = headers[at + (key === "ArrowLeft" ? -1 : 1)];
      if (next) focusElement(next);
      else if (key === "ArrowLeft" && !repeated) this.focus.leaveToParent("content");
    }
  };

  /** Buttons marked as header actions in the grid's region, before the grid. */
  headerActions(): HTMLElement[] {
    const region = regionOf(this.view.container)?.element;
    if (!region) return [];
    // Asked on every step up: only the marked buttons are measured, never the grid's items.
    const marked = region.querySelectorAll<HTMLElement>(`[${MARKERS.contentAction}]`);
    return Array.from(marked).filter(
      (element) =>
        isFocusTarget(element) &&
        (element.compareDocumentPosition(this.view.container) &
          Node.DOCUMENT_POSITION_FOLLOWING) !==
          0,
    );
  }

  private step(index: number, direction: -1 | 1, repeated: boolean): StepResult {
    const result = verticalStep({
      index,
      count: this.view.count(),
      columns: this.view.grid ? this.view.columns() : 1,
      direction,
      repeated,
      hasHeader: direction < 0 && this.headerActions().length > 0,
      edge: this.edge,
    });
    return result;
  }

  private apply(result: StepResult): void {
    switch (result.kind) {
      case "move":
        this.moveTo(result.index, result.tip);
        return;
      case "header": {
        const first = this.headerActions()[0];
        this.edge = null;
        if (first) focusElement(first);
        return;
      }
      case "tip":
        this.edge = result.edge;
        this.focus.showListEdgeTip(this.view.container, result.side);
        return;
      case "none":
        return;
    }
  }
}
