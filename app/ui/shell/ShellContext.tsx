// What screens may ask of the frame: switching views, opening search, full screen, and the
// hooks later features plug into (viewer chooser, programme guide, last channel).
import { createContext, useContext } from "react";
import type { View } from "../../state/records";
import type { FullscreenToggle } from "./fullscreen";

export interface ShellActions {
  /** Switches the view now and enters its first region on the next frame. */
  chooseView(view: View): void;
  /** Opens search afresh, remembering the view it came from. */
  openSearch(): void;
  fullscreen: FullscreenToggle;
  openHelp(): void;
  /** Opens the subscriptions in the modal dialog frame. */
  openSubscriptions(): void;
  /** Set once the viewer chooser exists; the avatar is a button only then. */
  openViewerChooser?: () => void;
}

export const ShellContext = createContext<ShellActions | null>(null);

export function useShell(): ShellActions {
  const shell = useContext(ShellContext);
  if (!shell) throw new Error("ShellContext is missing");
  return shell;
}
