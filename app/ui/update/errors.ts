// The interface's error categories for a failed update, and how host error texts map to them.

export const UPDATE_ERROR_CATEGORIES = [
  "network",
  "checksum",
  "permission",
  "install",
  "signature",
] as const;
export type UpdateErrorCategory = (typeof UPDATE_ERROR_CATEGORIES)[number];

// Tested in this order; the first contained word decides. Everything else is "install"
// ("unsupported", "storage", "install", "HTTP 404", ...).
const CATEGORY_BY_WORD: readonly (readonly [string, UpdateErrorCategory])[] = [
  ["signature", "signature"],
  ["checksum", "checksum"],
  ["permission", "permission"],
  ["network", "network"],
];

export function errorCategory(failure: unknown): UpdateErrorCategory {
  const text = failureText(failure);
  for (const [word, category] of CATEGORY_BY_WORD) if (text.includes(word)) return category;
  return "install";
}

function failureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}
