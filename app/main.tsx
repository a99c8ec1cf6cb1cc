// Start-up: the focus service and the full-screen toggle are made once for the window, the
// root view is built (a splash first) and the saved state is restored behind it.
import "../assets/styles/index.css";
import { createRoot } from "react-dom/client";
import { hostWindow } from "./host";
import { appStore, restoreAppState } from "./state";
import { App } from "./ui/App";
import { anyDialogOpen } from "./ui/dialog/dialogStack";
import { FocusService, memoryKey } from "./ui/focus";
import { translator } from "./ui/i18n";
import { FullscreenToggle } from "./ui/shell/fullscreen";
import { phoneLayoutNow } from "./ui/shell/textScale";

const fullscreen = new FullscreenToggle(hostWindow);

const focus = new FocusService({
  onHome: () => appStore.getState().view === "home",
  dialogOpen: anyDialogOpen,
  toggleFullscreen: () => void fullscreen.toggle(),
  mediaCommand: (command) => {
    // The programme guide and the last channel come with the live screen and the player.
    if (command === "live" || command === "guide") appStore.getState().setView("live");
  },
  settingsMemoryKey: () => {
    const { source, activeProfileId } = appStore.getState();
    return memoryKey(source, activeProfileId, "settings-focus");
  },
  edgeTexts: () => {
    const t = translator(appStore.getState().locale);
    return { start: t("listEdges.listStart"), end: t("listEdges.listEnd") };
  },
});
focus.install();

const root = document.getElementById("root");
if (root) createRoot(root).render(<App focus={focus} fullscreen={fullscreen} />);

void restoreAppState({ compactAllowed: !phoneLayoutNow() });
