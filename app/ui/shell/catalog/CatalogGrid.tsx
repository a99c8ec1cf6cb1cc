// A virtualised poster grid or list driven by the grid navigator: only the visible rows plus
// two above and below are built, the roving focus lives on one item, and the focused index
// and scroll offset are kept in the focus memory.
import {
  memo,
  startTransition,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import type { ReactNode } from "react";
import { flushSync } from "react-dom";
import {
  FOCUS_EVENTS,
  gridGeometry,
  GridNavigator,
  MARKERS,
  scrollOffsetFor,
  visibleRows,
  type GridGeometry,
} from "../../focus";
import { useFocusService } from "../FocusContext";
import { currentRootFontSize, phoneLayoutNow } from "../textScale";

export interface CatalogGridProps<T> {
  items: readonly T[];
  identity(item: T): string | number;
  memoryKey: string;
  grid: boolean;
  label: string;
  onSelect(item: T, index: number): void;
  onRight?(item: T, index: number): void;
  renderItem(item: T, index: number): ReactNode;
  className?: string;
}

interface Size {
  width: number;
  height: number;
}

function measure(element: HTMLElement): Size {
  const style = getComputedStyle(element);
  const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  return { width: element.clientWidth - padding, height: element.clientHeight };
}

function startIndex<T>(
  items: readonly T[],
  identity: (item: T) => string | number,
  remembered: { index: number; id?: string | number },
): number {
  if (items.length === 0) return 0;
  if (remembered.id !== undefined) {
    const found = items.findIndex((item) => identity(item) === remembered.id);
    if (found >= 0) return found;
  }
  return Math.min(Math.max(0, remembered.index), items.length - 1);
}

function itemAt(container: HTMLElement, index: number): HTMLElement | null {
  return container.querySelector<HTMLElement>(`[${MARKERS.catalogIndex}="${index}"]`);
}

export function CatalogGrid<T>(props: CatalogGridProps<T>) {
  const { items, identity, memoryKey, grid, label } = props;
  const focus = useFocusService();
  const container = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState<Size>({ width: 0, height: 0 });
  const [scale, setScale] = useState(currentRootFontSize);
  const [scrollTop, setScrollTop] = useState(() => focus.memory.read(memoryKey).top);
  const [current, setCurrent] = useState(() =>
    startIndex(items, identity, focus.memory.read(memoryKey)),
  );
  const restoring = useRef(true);
  /** The offset the last focus step scrolled to, until its scroll event comes. */
  const ownScroll = useRef<number | null>(null);
  const latest = useRef({ props, current, geometry: null as GridGeometry | null });

  // The current index follows the items and the key; the scroll offset comes back from memory.
  const [tracked, setTracked] = useState({ items, memoryKey });
  if (tracked.items !== items || tracked.memoryKey !== memoryKey) {
    const remembered = focus.memory.read(memoryKey);
    setTracked({ items, memoryKey });
    setCurrent(startIndex(items, identity, remembered));
    setScrollTop(remembered.top);
  }

  const geometry = useMemo(
    () =>
      gridGeometry({
        rootFontSize: scale,
        windowWidth: window.innerWidth,
        width: size.width,
        height: size.height,
        phone: phoneLayoutNow(),
        grid,
      }),
    [scale, size, grid],
  );
  // The navigator's current index is set by each step and runs ahead of the rendered one while
  // the step's render waits (renders of older steps may still land). Only new items or a new
  // key, which start again from memory, set it from the rendered index.
  const shownList = useRef({ items, memoryKey });
  useLayoutEffect(() => {
    latest.current.props = props;
    latest.current.geometry = geometry;
    if (shownList.current.items !== items || shownList.current.memoryKey !== memoryKey) {
      shownList.current = { items, memoryKey };
      latest.current.current = current;
    }
  });

  useLayoutEffect(() => {
    restoring.current = true;
    if (container.current) container.current.scrollTop = focus.memory.read(memoryKey).top;
    const frame = requestAnimationFrame(() => (restoring.current = false));
    return () => cancelAnimationFrame(frame);
  }, [items, memoryKey, focus]);

  useEffect(() => {
    const element = container.current;
    if (!element) return;
    const resize = () => {
      setSize(measure(element));
      setScale(currentRootFontSize());
    };
    resize();
    const observer = new ResizeObserver(resize);
    observer.observe(element);
    window.addEventListener("resize", resize);
    window.addEventListener(FOCUS_EVENTS.scaleChange, resize);
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", resize);
      window.removeEventListener(FOCUS_EVENTS.scaleChange, resize);
    };
  }, []);

  const focusIndex = useCallback(
    (index: number) => {
      const element = container.current;
      const { geometry: g } = latest.current;
      if (!element || !g) return;
      const offset = scrollOffsetFor({
        index,
        columns: g.columns,
        rowHeight: g.rowHeight,
        visibleHeight: element.clientHeight,
        scrollTop: element.scrollTop,
        grid,
        scale: g.scale,
      });
      if (offset !== null) {
        element.scrollTop = offset;
        ownScroll.current = element.scrollTop;
      }
      // The row is in view already: focusing must not scroll anything else.
      const built = itemAt(element, index);
      if (built) {
        // The usual step: the row was built in the margin. Focus moves now, while the layout
        // is still clean; the frame is painted with the rows as they are (the margin covers
        // the step) and the next margin row is built after it.
        built.focus({ preventScroll: true });
        const top = element.scrollTop;
        startTransition(() => {
          setScrollTop(top);
          setCurrent(index);
        });
      } else {
        // A jump beyond the built rows: build them first.
        latest.current.current = index;
        flushSync(() => {
          setScrollTop(element.scrollTop);
          setCurrent(index);
        });
        itemAt(element, index)?.focus({ preventScroll: true });
      }
      focus.memory.write(memoryKey, { top: element.scrollTop });
    },
    [focus, grid, memoryKey],
  );

  const navigator = useRef<GridNavigator | null>(null);
  useEffect(() => {
    const element = container.current;
    if (!element) return;
    const view = {
      container: element,
      grid,
      count: () => latest.current.props.items.length,
      columns: () => latest.current.geometry?.columns ?? 1,
      current: () => latest.current.current,
      focusIndex,
      select: (index: number) => {
        const { items: list, onSelect } = latest.current.props;
        if (list[index] !== undefined) onSelect(list[index], index);
      },
      right: (index: number) => {
        const { items: list, onRight } = latest.current.props;
        if (list[index] !== undefined) onRight?.(list[index], index);
      },
    };
    const created = new GridNavigator(focus, view);
    navigator.current = created;
    const region = element.closest(`[data-tv-region]`);
    element.addEventListener(FOCUS_EVENTS.enter, created.onEnter);
    region?.addEventListener("keydown", created.onHeaderKeyDown as EventListener);
    return () => {
      navigator.current = null;
      element.removeEventListener(FOCUS_EVENTS.enter, created.onEnter);
      region?.removeEventListener("keydown", created.onHeaderKeyDown as EventListener);
    };
  }, [focus, grid, focusIndex]);

  // Scroll positions are read at most once per frame. A scroll made by a focus step has been
  // taken into account already: waiting a frame for it would only draw one more.
  const frame = useRef(0);
  const onScroll = () => {
    const own = ownScroll.current;
    ownScroll.current = null;
    if (own !== null && container.current?.scrollTop === own) return;
    if (frame.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      const element = container.current;
      if (!element) return;
      setScrollTop(element.scrollTop);
      if (!restoring.current) focus.memory.write(memoryKey, { top: element.scrollTop });
    });
  };

  const onItemFocus = useCallback(
    (index: number) => {
      const item = latest.current.props.items[index];
      latest.current.current = index;
      startTransition(() => setCurrent(index));
      if (item !== undefined) focus.memory.write(memoryKey, { index, id: identity(item) });
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [focus, memoryKey],
  );
  const onItemClick = useCallback((index: number) => {
    const { items: list, onSelect } = latest.current.props;
    if (list[index] !== undefined) onSelect(list[index], index);
  }, []);

  const rows = Math.ceil(items.length / geometry.columns);
  const visibleHeight = size.height || window.innerHeight;
  const [firstRow, lastRow] = visibleRows(rows, geometry.rowHeight, scrollTop, visibleHeight);
  const cells: ReactNode[] = [];
  const safeCurrent = Math.min(current, Math.max(0, items.length - 1));
  if (size.width > 0) {
    const end = Math.min(items.length, lastRow * geometry.columns);
    for (let index = firstRow * geometry.columns; index < end; index++) {
      const column = index % geometry.columns;
      const row = Math.floor(index / geometry.columns);
      cells.push(
        <GridCell
          key={index}
          index={index}
          item={items[index]}
          isCurrent={index === safeCurrent}
          x={column * (geometry.columnWidth + geometry.gap)}
          y={row * geometry.rowHeight}
          width={geometry.columnWidth}
          height={geometry.rowHeight}
          render={props.renderItem as (item: unknown, index: number) => ReactNode}
          onFocusIndex={onItemFocus}
          onClickIndex={onItemClick}
        />,
      );
    }
  }

  return (
    <div
      ref={container}
      className={`tv-catalog ${grid ? "tv-catalog--grid" : "tv-catalog--list"} ${props.className ?? ""}`}
      tabIndex={0}
      role={grid ? "grid" : "listbox"}
      aria-label={label}
      data-catalog-root=""
      data-memory-key={memoryKey}
      data-columns={geometry.columns}
      onKeyDown={(event) => navigator.current?.onKeyDown(event.nativeEvent)}
      onKeyUp={() => navigator.current?.onKeyUp()}
      onBlur={(event) => navigator.current?.onFocusOut(event.nativeEvent)}
      onScroll={onScroll}
    >
      <div className="tv-catalog__inner" style={{ height: rows * geometry.rowHeight }}>
        {cells}
      </div>
    </div>
  );
}

interface GridCellProps {
  index: number;
  item: unknown;
  isCurrent: boolean;
  x: number;
  y: number;
  width: number;
  height: number;
  render(item: unknown, index: number): ReactNode;
  onFocusIndex(index: number): void;
  onClickIndex(index: number): void;
}

/** One item; redrawn only when its own fields change. */
const GridCell = memo(function GridCell(props: GridCellProps) {
  const { index, isCurrent } = props;
  return (
    <button
      type="button"
      className="tv-catalog__item"
      tabIndex={isCurrent ? 0 : -1}
      data-catalog-index={index}
      data-current={isCurrent ? "true" : undefined}
      style={{
        width: props.width,
        height: props.height,
        transform: `translate(${props.x}px, ${props.y}px)`,
      }}
      onFocus={() => props.onFocusIndex(index)}
      onClick={() => props.onClickIndex(index)}
    >
      {props.render(props.item, index)}
    </button>
  );
});
