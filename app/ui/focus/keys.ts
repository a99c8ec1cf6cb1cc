// Key names the focus model reacts to, as data.

export const ARROW_KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"] as const;
export type Arrow = (typeof ARROW_KEYS)[number];

/** Keys that go back, by name and by the key codes of television remotes. */
export const BACK_KEY_NAMES: ReadonlySet<string> = new Set([
  "Escape",
  "BrowserBack",
  "GoBack",
  "Back",
  "Backspace",
]);
export const BACK_KEY_CODES: ReadonlySet<number> = new Set([10009, 461, 166]);

/** Remote OK keys other than Enter, which keeps its native meaning on buttons. */
export const REMOTE_OK_KEYS: ReadonlySet<string> = new Set(["Select", "Accept", "OK"]);

/** Every key that means OK, for the repeat canceller and the long-press detector. */
export const OK_KEYS: ReadonlySet<string> = new Set(["Enter", "Select", "Accept", "OK", " "]);

export type MediaCommand =
  "guide" | "info" | "menu" | "tracks" | "lastChannel" | "live" | "restart";

export const MEDIA_KEY_NAMES: Readonly<Record<string, MediaCommand>> = {
  Guide: "guide",
  Info: "info",
  ContextMenu: "menu",
  F10: "menu",
  MediaAudioTrack: "tracks",
  ClosedCaptionToggle: "tracks",
  MediaLast: "lastChannel",
  TV: "live",
  ColorF0Red: "restart",
  F1: "restart",
};
export const MEDIA_KEY_CODES: Readonly<Record<number, MediaCommand>> = { 403: "restart" };

export function isArrow(key: string): key is Arrow {
  return (ARROW_KEYS as readonly string[]).includes(key);
}

export function isBackKey(event: Pick<KeyboardEvent, "key" | "keyCode">): boolean {
  return BACK_KEY_NAMES.has(event.key) || BACK_KEY_CODES.has(event.keyCode);
}

export function mediaCommandOf(event: Pick<KeyboardEvent, "key" | "keyCode">): MediaCommand | null {
  return MEDIA_KEY_NAMES[event.key] ?? MEDIA_KEY_CODES[event.keyCode] ?? null;
}

/** The name the repeat filter keys its records by. */
export function keyNameOf(event: Pick<KeyboardEvent, "key" | "code" | "keyCode">): string {
  return event.key || event.code || String(event.keyCode);
}
