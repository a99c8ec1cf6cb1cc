// The frame once the state is restored: alert strips, the workspace with the menu, the
// screen of the current view and its panels, and the window-level behaviour around them.
import { useEffect, useMemo, useRef, useState } from "react";
import { appStore, useAppState } from "../../state";
import type { View } from "../../state/records";
import { activeElement } from "../focus";
import { QuickStartGate } from "../onboarding";
import { SubscriptionsDialog } from "../subscriptions";
import { FullscreenBanner, StorageAlert } from "./banners";
import { useFocusService } from "./FocusContext";
import type { FullscreenToggle } from "./fullscreen";
import { HelpDialog } from "./HelpDialog";
import { MainArea } from "./MainArea";
import { Menu } from "./Menu";
import { Notice } from "./Notice";
import { PanelTracker, type PanelState } from "./panelTracker";
import { ShellContext, type ShellActions } from "./ShellContext";
import { UpdateOffer } from "./UpdateOffer";
import { runStartupTasks } from "./startup";
import { installTextScale } from "./textScale";
import { browseKindOf, entryRegionOf } from "./views";

const onHome = () => appStore.getState().view === "home";

/** Focus goes to the home content (else the menu) when nothing has it. */
function useStartFocus() {
  const focus = useFocusService();
  const source = useAppState((s) => s.source);
  const profileId = useAppState((s) => s.activeProfileId);
  const first = useRef(true);
  useEffect(() => {
    if (!first.current) focus.memory.clear();
    first.current = false;
    const frame = requestAnimationFrame(() => {
      if (activeElement()) return;
      if (!(onHome() && focus.enterRegion("content"))) focus.enterRegion("menu");
    });
    return () => cancelAnimationFrame(frame);
  }, [focus, source, profileId]);
}

function useTextScale() {
  const density = useAppState((s) => s.displayDensity);
  const scale = useRef<ReturnType<typeof installTextScale> | null>(null);
  useEffect(() => {
    scale.current = installTextScale(() => appStore.getState().displayDensity);
    return () => scale.current?.dispose();
  }, []);
  useEffect(() => scale.current?.update(), [density]);
}

function usePanel(): PanelState {
  const [panel, setPanel] = useState<PanelState>(() => (onHome() ? "none" : "menu"));
  const view = useAppState((s) => s.view);
  const tracker = useMemo(() => new PanelTracker(onHome, setPanel), []);
  useEffect(() => tracker.install(), [tracker]);
  useEffect(() => tracker.apply(), [tracker, view]);
  return panel;
}

export function Shell({ fullscreen }: { fullscreen: FullscreenToggle }) {
  const focus = useFocusService();
  const view = useAppState((s) => s.view);
  const quickStartDone = useAppState((s) => s.quickStartDone);
  const [helpOpen, setHelpOpen] = useState(false);
  const [subscriptionsOpen, setSubscriptionsOpen] = useState(false);
  const searchOrigin = useRef<View | null>(null);
  useTextScale();
  useStartFocus();
  const panel = usePanel();

  useEffect(() => {
    runStartupTasks();
    const refresh = () => void fullscreen.refresh();
    void fullscreen.refresh();
    window.addEventListener("resize", refresh);
    return () => window.removeEventListener("resize", refresh);
  }, [fullscreen]);

  const actions = useMemo<ShellActions>(
    () => ({
      chooseView: (next) => {
        appStore.getState().setView(next);
        focus.enterRegionNextFrame(entryRegionOf(next));
      },
      openSearch: () => {
        const from = appStore.getState().view;
        searchOrigin.current = from === "search" ? null : from;
        appStore.getState().setView("search");
        focus.enterRegionNextFrame("content");
      },
      fullscreen,
      openHelp: () => setHelpOpen(true),
      openSubscriptions: () => setSubscriptionsOpen(true),
    }),
    [focus, fullscreen],
  );

  return (
    <ShellContext.Provider value={actions}>
      <div className="tv-app" data-testid="app-ready">
        <StorageAlert />
        <FullscreenBanner toggle={fullscreen} />
        <div className="tv-workspace" data-panel={panel} data-view={view}>
          <Menu />
          <div className="tv-stage">
            <MainArea />
          </div>
          {panel === "none" && (
            <div
              className="tv-edge"
              aria-hidden="true"
              onClick={() => focus.leaveToParent("content")}
            />
          )}
        </div>
        <Notice />
        {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
        {subscriptionsOpen && (
          <SubscriptionsDialog
            onClose={() => setSubscriptionsOpen(false)}
            onSaved={() => {
              // The dialog stays open: the saved subscription is checked and its result shown.
              if (!browseKindOf(appStore.getState().view)) actions.chooseView("live");
            }}
          />
        )}
        <QuickStartGate />
        <UpdateOffer waiting={!quickStartDone || helpOpen || subscriptionsOpen} />
      </div>
    </ShellContext.Provider>
  );
}
