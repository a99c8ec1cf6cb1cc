import type { PlaceholderValue } from "./types";

const PLACEHOLDER = /\{(\w+)\}/g;

/**
 * Puts the values into a text's placeholders in one pass, each placeholder once, so that a
 * value that itself contains braces is never filled in turn. Numbers go through formatNumber;
 * a placeholder without a value stays visible as it is.
 */
export function fillPlaceholders(
  text: string,
  params: Readonly<Record<string, PlaceholderValue>>,
  formatNumber: (value: number) => string,
): string {
  const filled = new Set<string>();
  return text.replace(PLACEHOLDER, (whole, name: string) => {
    if (filled.has(name) || !Object.hasOwn(params, name)) return whole;
    filled.add(name);
    const value = params[name];
    return typeof value === "number" ? formatNumber(value) : value;
  });
}

/** The placeholder names of a text, in order of appearance. */
export function placeholdersOf(text: string): string[] {
  return Array.from(text.matchAll(PLACEHOLDER), (match) => match[1]);
}
