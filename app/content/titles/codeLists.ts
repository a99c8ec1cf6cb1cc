/** Turns a readable table of values and their space-separated codes into a lookup by code. */
export function mapCodeLists(lists: Readonly<Record<string, string>>): ReadonlyMap<string, string> {
  const map = new Map<string, string>();
  for (const [value, codes] of Object.entries(lists)) {
    for (const code of codes.split(" ")) map.set(code, value);
  }
  return map;
}
