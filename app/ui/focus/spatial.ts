// The spatial arrow-key choice on plain rectangles: which candidate an arrow press lands on.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** How far beyond the focused element a candidate must lie to count, in pixels. */
const MIN_STEP = 2;

const centreX = (b: Box) => b.left + b.width / 2;
const centreY = (b: Box) => b.top + b.height / 2;

function verticalOverlap(a: Box, b: Box): number {
  return Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
}

/**
 * Index of the candidate an arrow moves to from `from`, or -1. Vertical moves take the nearest
 * row first, then the best aligned element in it; horizontal moves the lowest score.
 */
export function pickSpatial(from: Box, candidates: readonly Box[], arrow: string): number {
  const vertical = arrow === "ArrowUp" || arrow === "ArrowDown";
  const sign = arrow === "ArrowLeft" || arrow === "ArrowUp" ? -1 : 1;
  const cx = centreX(from);
  const cy = centreY(from);
  const scored: { index: number; main: number; score: number; height: number }[] = [];
  candidates.forEach((box, index) => {
    const dx = centreX(box) - cx;
    const dy = centreY(box) - cy;
    const main = (vertical ? dy : dx) * sign;
    if (main <= MIN_STEP) return;
    if (vertical && verticalOverlap(from, box) > Math.min(from.height, box.height) / 2) return;
    const cross = vertical ? Math.min(Math.abs(dx), Math.abs(box.left - from.left)) : Math.abs(dy);
    scored.push({ index, main, score: main + 2 * cross, height: box.height });
  });
  if (scored.length === 0) return -1;
  let pool = scored;
  if (vertical) {
    const nearest = Math.min(...scored.map((c) => c.main));
    pool = scored.filter((c) => c.main <= nearest + Math.max(c.height / 2, MIN_STEP));
  }
  return pool.reduce((best, c) => (c.score < best.score ? c : best)).index;
}

/**
 * Index of the candidate a row move lands on: in the same row (vertical centre within half the
 * larger height), beyond the focused element, left edge closest to its left edge; or -1.
 */
export function pickInRow(from: Box, candidates: readonly Box[], arrow: string): number {
  const sign = arrow === "ArrowLeft" ? -1 : 1;
  const cx = centreX(from);
  const cy = centreY(from);
  let best = -1;
  let bestDistance = Infinity;
  candidates.forEach((box, index) => {
    const sameRow = Math.abs(centreY(box) - cy) <= Math.max(from.height, box.height) / 2;
    if (!sameRow || (centreX(box) - cx) * sign <= MIN_STEP) return;
    const distance = Math.abs(box.left - from.left);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  });
  return best;
}

/** Whether a document-order neighbour may be taken for a vertical move with no candidate. */
export function acceptsLinearFallback(from: Box, next: Box, arrow: string): boolean {
  const sign = arrow === "ArrowUp" ? -1 : 1;
  return (next.top - from.top) * sign > MIN_STEP;
}
