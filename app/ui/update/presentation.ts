// What the dialog and the settings show for a given update state. Pure.
import type { UpdateTexts } from "./texts";
import type { UpdateData } from "./updateStore";

export type StatusLine =
  | { kind: "progress"; percent: number; fraction: number; text: string }
  | { kind: "error"; text: string }
  | null;

export function statusLine(
  state: Pick<UpdateData, "progress" | "error">,
  texts: UpdateTexts,
): StatusLine {
  if (state.progress !== null) {
    const percent = Math.round(state.progress * 100);
    return {
      kind: "progress",
      percent,
      fraction: state.progress,
      text: texts.downloading(percent),
    };
  }
  if (state.error !== "") return { kind: "error", text: texts.errors[state.error] };
  return null;
}

/**
 * The dialog offers a version the user has not postponed; it stays away while something plays,
 * unless an installation is already running (its progress must stay visible).
 */
export function isUpdateDialogShown(
  state: Pick<UpdateData, "available" | "later" | "progress">,
  playing: boolean,
): boolean {
  if (!state.available || state.later === state.available.version) return false;
  return !playing || state.progress !== null;
}
