// The vertical step of the catalog grid navigator: where Up and Down go from an item,
// including the edge confirmation that keeps a held key from ever wrapping around.

export type EdgeSide = "start" | "end";

/** The item and direction of the last press that stopped at an edge. */
export interface EdgeMark {
  index: number;
  direction: -1 | 1;
}

export interface StepInput {
  index: number;
  count: number;
  columns: number;
  direction: -1 | 1;
  repeated: boolean;
  /** Buttons marked as header actions stand above the grid. */
  hasHeader: boolean;
  edge: EdgeMark | null;
}

export type StepResult =
  | { kind: "move"; index: number; tip?: EdgeSide }
  | { kind: "header" }
  | { kind: "tip"; side: EdgeSide; edge: EdgeMark }
  | { kind: "none" };

export function verticalStep(input: StepInput): StepResult {
  const { index, count, direction } = input;
  const columns = Math.max(1, input.columns);
  if (count <= 0) return { kind: "none" };
  const rows = Math.ceil(count / columns);
  const row = Math.floor(index / columns);
  const column = index % columns;
  const targetRow = row + direction;
  if (targetRow >= 0 && targetRow < rows)
    return { kind: "move", index: Math.min(targetRow * columns + column, count - 1) };

  if (direction < 0 && input.hasHeader)
    return input.repeated ? { kind: "none" } : { kind: "header" };
  const side: EdgeSide = direction < 0 ? "start" : "end";
  const confirmed = input.edge?.index === index && input.edge.direction === direction;
  if (rows > 1 && !confirmed) return { kind: "tip", side, edge: { index, direction } };
  if (input.repeated) return { kind: "none" };
  const target = direction < 0 ? Math.min((rows - 1) * columns + column, count - 1) : column;
  const wrapped = Math.min(target, count - 1);
  if (wrapped === index) return { kind: "none" };
  return { kind: "move", index: wrapped, tip: direction < 0 ? "end" : "start" };
}

/** From a header action into the grid: Down to the first row, Up (fresh) to the last row. */
export function stepFromHeader(
  column: number,
  count: number,
  columns: number,
  direction: -1 | 1,
  repeated: boolean,
): StepResult {
  if (count <= 0) return { kind: "none" };
  const c = Math.min(column, Math.max(1, columns) - 1);
  if (direction > 0) return { kind: "move", index: Math.min(c, count - 1) };
  if (repeated) return { kind: "none" };
  const lastRow = Math.ceil(count / columns) - 1;
  return { kind: "move", index: Math.min(lastRow * columns + c, count - 1), tip: "end" };
}
