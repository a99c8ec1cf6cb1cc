// Results computed once per list object, valid while a second input (the categories list or
// the groups) is the same object too. Lists are never changed in place: a new list is the only
// way their content changes, and a dropped list takes its result with it.

export interface ListMemo<L extends object, D, R, X extends unknown[]> {
  /** `extra` feeds the computation but is not compared (it follows from the list and input). */
  (list: L, input: D, ...extra: X): R;
  /** Stores a result computed elsewhere (the catalog worker) for that list and input. */
  seed(list: L, input: D, result: R): void;
}

export function memoPerList<L extends object, D, R, X extends unknown[] = []>(
  compute: (list: L, input: D, ...extra: X) => R,
): ListMemo<L, D, R, X> {
  const memo = new WeakMap<L, { input: D; result: R }>();
  const get = (list: L, input: D, ...extra: X): R => {
    const hit = memo.get(list);
    if (hit && hit.input === input) return hit.result;
    const result = compute(list, input, ...extra);
    memo.set(list, { input, result });
    return result;
  };
  get.seed = (list: L, input: D, result: R) => void memo.set(list, { input, result });
  return get;
}
