// Stable orderings of list positions by small integer keys: two counting passes over 16-bit
// digits instead of a comparison sort, so a full catalog orders in a few milliseconds.

const DIGIT_BITS = 16;
const DIGITS = 1 << DIGIT_BITS;
const DIGIT_MASK = DIGITS - 1;
/** Keys this function orders: unsigned integers below 2^32. */
export const RADIX_KEY_LIMIT = 2 ** 32;

function countingPass(
  from: Int32Array,
  to: Int32Array,
  keys: Uint32Array,
  shift: number,
  counts: Uint32Array,
): void {
  counts.fill(0);
  for (let at = 0; at < from.length; at++) counts[(keys[from[at]] >>> shift) & DIGIT_MASK]++;
  let sum = 0;
  for (let digit = 0; digit < DIGITS; digit++) {
    const count = counts[digit];
    counts[digit] = sum;
    sum += count;
  }
  for (let at = 0; at < from.length; at++) {
    const position = from[at];
    to[counts[(keys[position] >>> shift) & DIGIT_MASK]++] = position;
  }
}

/**
 * Orders `positions` by `keys[position]` ascending; equal keys keep their order in
 * `positions` (stable). Keys are unsigned integers below 2^32.
 */
export function radixOrder(positions: Int32Array, keys: Uint32Array): Int32Array {
  const counts = new Uint32Array(DIGITS);
  const spare = new Int32Array(positions.length);
  countingPass(positions, spare, keys, 0, counts);
  countingPass(spare, positions, keys, DIGIT_BITS, counts);
  return positions;
}
