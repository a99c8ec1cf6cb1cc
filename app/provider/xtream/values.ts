// Readers for the provider's loosely typed JSON values.

export type JsonObject = Record<string, unknown>;

/** A plain object (not null, not a list). */
export function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isSafeId(value: unknown): value is number {
  return typeof value === "number" && Number.isSafeInteger(value) && value >= 0;
}

const DIGITS = /^[0-9]+$/;

/** A non-negative safe integer given as a number or as a digits-only text. */
export function readId(value: unknown): number | undefined {
  if (typeof value === "number") return isSafeId(value) ? value : undefined;
  if (typeof value === "string" && DIGITS.test(value)) {
    const id = Number(value);
    return Number.isSafeInteger(id) ? id : undefined;
  }
  return undefined;
}

export function isFiniteNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

/** Present means neither absent nor null. */
export function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null;
}

/** Text, or a number written as text; anything else gives an empty text. */
export function scalarText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return "";
}

const ASCII_ALNUM = /^[A-Za-z0-9]+$/;

export function isContainerExtension(value: unknown): value is string {
  return typeof value === "string" && ASCII_ALNUM.test(value);
}

/** An absolute http or https address. */
export function isWebAddress(value: unknown): value is string {
  if (typeof value !== "string" || !/^https?:\/\//i.test(value)) return false;
  return parseUrl(value) !== undefined;
}

export function parseUrl(text: string): URL | undefined {
  try {
    return new URL(text);
  } catch {
    return undefined;
  }
}
