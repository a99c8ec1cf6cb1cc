// Readers for values decoded from a file: each answers a checked value or a fallback, so that
// one wrong member never spoils the rest of the document.

export type Json = Record<string, unknown>;

/** The value as an object; a list, null or anything else counts as an empty object. */
export function objectOr(value: unknown): Json {
  return typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Json)
    : {};
}

export function isObject(value: unknown): value is Json {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

export const isSafeInteger = (value: unknown): value is number => Number.isSafeInteger(value);

export function finiteOr(value: unknown, fallback: number): number {
  return isFiniteNumber(value) ? value : fallback;
}

/** The value when it is one of the choices; otherwise undefined. */
export function oneOf<T>(value: unknown, choices: readonly T[]): T | undefined {
  return choices.includes(value as T) ? (value as T) : undefined;
}

/** The last `max` entries of an object that pass the check, in stored order. */
export function lastEntries<T>(
  value: unknown,
  max: number,
  read: (key: string, raw: unknown) => T | undefined,
): Record<string, T> {
  const kept: [string, T][] = [];
  for (const [key, raw] of Object.entries(objectOr(value))) {
    const item = read(key, raw);
    if (item !== undefined) kept.push([key, item]);
  }
  return Object.fromEntries(kept.slice(-max));
}
