// Grid and list geometry: columns, row height, the window of built rows and where to scroll
// so that a focused row is in view. Pure arithmetic on sizes in pixels.

export interface GeometryInput {
  /** The root font size in pixels. */
  rootFontSize: number;
  windowWidth: number;
  /** The container's width less its horizontal padding. */
  width: number;
  /** The container's visible height. */
  height: number;
  phone: boolean;
  grid: boolean;
}

export interface GridGeometry {
  scale: number;
  gap: number;
  captionHeight: number;
  columns: number;
  columnWidth: number;
  rowHeight: number;
}

const MAX_COLUMNS = 10;

export function gridGeometry(input: GeometryInput): GridGeometry {
  const scale = input.rootFontSize / 16;
  const rem = 16 * scale;
  const { width, phone } = input;
  const gap = (phone && input.grid ? 0.875 : 1.25) * rem;
  const captionHeight = (phone ? 3.1 : 3.6) * rem;
  let columns = 1;
  if (input.grid) {
    const preferred = phone
      ? Math.floor((width + gap) / (100 * scale + gap))
      : Math.min(
          Math.floor((input.windowWidth / rem - 5 + 1.25) / 10.5),
          Math.floor((width + gap) / (6 * rem + gap)),
        );
    const posterWidth = (input.height - captionHeight - 2 * rem - 1) / 1.5;
    const byHeight = posterWidth > 0 ? Math.ceil((width + gap) / (posterWidth + gap)) : 1;
    columns = Math.min(MAX_COLUMNS, Math.max(1, preferred, byHeight));
  }
  const columnWidth = (width - (columns - 1) * gap) / columns;
  const rowHeight = input.grid
    ? Math.ceil(columnWidth * 1.5 + captionHeight)
    : (phone ? 4 : 2.875) * rem;
  return { scale, gap, captionHeight, columns, columnWidth, rowHeight };
}

/** Rows kept built above and below the visible ones. */
export const ROW_MARGIN = 2;

/** The rows to build: [first, last) for the scroll offset and the visible height. */
export function visibleRows(
  rows: number,
  rowHeight: number,
  scrollTop: number,
  visibleHeight: number,
): [number, number] {
  if (rows <= 0 || rowHeight <= 0) return [0, 0];
  const first = Math.min(
    Math.max(0, rows - 1),
    Math.max(0, Math.floor(scrollTop / rowHeight) - ROW_MARGIN),
  );
  const last = Math.min(rows, Math.ceil((scrollTop + visibleHeight) / rowHeight) + ROW_MARGIN);
  return [first, Math.max(first, last)];
}

export interface ScrollInput {
  index: number;
  columns: number;
  rowHeight: number;
  visibleHeight: number;
  scrollTop: number;
  grid: boolean;
  scale: number;
}

/**
 * The scroll offset that brings the item's row into view, or null when it already is. Lists
 * keep the focused row near the middle; grids keep 32 px (scaled) free below it.
 */
export function scrollOffsetFor(input: ScrollInput): number | null {
  const { rowHeight, visibleHeight, scrollTop } = input;
  const y = Math.floor(input.index / input.columns) * rowHeight;
  const listMargin = Math.min(rowHeight, Math.max(0, (visibleHeight - rowHeight) / 2));
  const above = input.grid ? 0 : listMargin;
  const below = input.grid ? 32 * input.scale : listMargin;
  if (y < scrollTop + above) return Math.max(0, y - above);
  if (y + rowHeight > scrollTop + visibleHeight - below)
    return y + rowHeight - visibleHeight + below;
  return null;
}
