// Keys delivered by remote-control front ends outside the web view: `ondeoKey` dispatches
// them as keyboard events, and `OndeoKeys.recent()` lists the raw keys they saw.

export interface RecentKey {
  code: number;
  name: string;
  at: number;
}

const MAX_NAME_LENGTH = 40;

interface FrontEndKeys {
  recent?: () => unknown;
}

declare global {
  interface Window {
    ondeoKey?: (key: string, type: string, repeatCount?: number) => void;
    OndeoKeys?: FrontEndKeys;
  }
}

export function dispatchInjectedKey(key: string, type: string, repeatCount = 0): void {
  if (type !== "keydown" && type !== "keyup") return;
  const target = document.activeElement ?? document.body;
  const event = new KeyboardEvent(type, {
    key: String(key),
    bubbles: true,
    cancelable: true,
    repeat: Number(repeatCount) > 0,
  });
  target.dispatchEvent(event);
}

/** Reads the front end's JSON list of recent keys; malformed entries are dropped. */
export function parseRecentKeys(raw: unknown): RecentKey[] {
  let list: unknown = raw;
  if (typeof raw === "string") {
    try {
      list = JSON.parse(raw);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(list)) return [];
  const keys: RecentKey[] = [];
  for (const entry of list) {
    if (typeof entry !== "object" || entry === null) continue;
    const { code, name, at } = entry as Record<string, unknown>;
    if (typeof code !== "number" || !Number.isFinite(code)) continue;
    if (typeof name !== "string" || typeof at !== "number" || !Number.isFinite(at)) continue;
    keys.push({ code, name: name.slice(0, MAX_NAME_LENGTH), at });
  }
  return keys;
}

export function recentFrontEndKeys(): RecentKey[] {
  const recent = window.OndeoKeys?.recent;
  if (typeof recent !== "function") return [];
  try {
    return parseRecentKeys(recent.call(window.OndeoKeys));
  } catch {
    return [];
  }
}

export function installKeyInjection(): () => void {
  window.ondeoKey = dispatchInjectedKey;
  return () => {
    if (window.ondeoKey === dispatchInjectedKey) delete window.ondeoKey;
  };
}
