// Numeric comparison of dotted versions: 1.10.0 is newer than 1.2.0.

const NUMBER_PART = /^\d+$/;

/**
 * Whether `candidate` is newer than `installed`. Parts are compared as numbers position by
 * position, a missing part counting as 0; the first differing position decides. A part that is
 * not a number answers "not newer" at its position.
 */
export function isNewerVersion(candidate: string, installed: string): boolean {
  const a = candidate.split(".");
  const b = installed.split(".");
  for (let i = 0; i < Math.max(a.length, b.length); i += 1) {
    const left = a[i] ?? "0";
    const right = b[i] ?? "0";
    if (!NUMBER_PART.test(left) || !NUMBER_PART.test(right)) return false;
    const difference = compareDigits(left, right);
    if (difference !== 0) return difference > 0;
  }
  return false;
}

// Compares two runs of digits without converting them, so long parts stay exact.
function compareDigits(left: string, right: string): number {
  const a = left.replace(/^0+(?=\d)/, "");
  const b = right.replace(/^0+(?=\d)/, "");
  if (a.length !== b.length) return a.length - b.length;
  return a < b ? -1 : a > b ? 1 : 0;
}
