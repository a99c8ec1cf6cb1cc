// The main menu: product name, subscription line, viewer, the seven views and full screen.
import { CircleHelp, ListPlus, Maximize, Minimize, UserRound, type LucideIcon } from "lucide-react";
import { useEffect, useRef } from "react";
import { useStore } from "zustand";
import { appStore, useAppState } from "../../state";
import type { View } from "../../state/records";
import { useText } from "../i18n/useText";
import { useShell } from "./ShellContext";
import { MENU_ITEMS } from "./views";

interface FootButtonProps {
  testId: string;
  Icon: LucideIcon;
  label: string;
  onClick: () => void;
  title?: string;
  pressed?: boolean;
  hint?: string;
}

/** One of the small actions under the views: subscriptions, help, full screen. */
function FootButton({ testId, Icon, label, onClick, title, pressed, hint }: FootButtonProps) {
  return (
    <button
      type="button"
      className="tv-menu__item tv-menu__item--small"
      data-testid={testId}
      title={title}
      aria-pressed={pressed}
      onClick={onClick}
    >
      <Icon className="tv-menu__icon" aria-hidden="true" />
      <span>{label}</span>
      {hint && <kbd className="tv-menu__hint">{hint}</kbd>}
    </button>
  );
}

/** Focusing a menu item switches to its view after this pause, unless focus moves on. */
export const MENU_FOCUS_SWITCH_MS = 300;

function useSourceLine(): string {
  const t = useText();
  const source = useAppState((s) => s.source);
  const profileName = useAppState(
    (s) => s.profiles.find((profile) => profile.id === s.activeProfileId)?.name,
  );
  if (profileName) return profileName;
  if (source === "demo") return t("profile.demoMode");
  if (source === "m3u") return "M3U";
  return t("profile.noProfiles");
}

function ViewerBadge() {
  const shell = useShell();
  const viewer = useAppState((s) => s.viewers.find((v) => v.id === s.activeViewerId));
  const name = viewer?.name ?? "";
  const content = (
    <span className={`tv-avatar tv-avatar--c${viewer?.color ?? 0}`} aria-hidden="true">
      {name ? name.slice(0, 1).toUpperCase() : <UserRound className="tv-avatar__icon" />}
    </span>
  );
  if (!shell.openViewerChooser) return <span className="tv-menu__viewer">{content}</span>;
  return (
    <button
      type="button"
      className="tv-menu__viewer tv-icon-button"
      aria-label={name}
      onClick={shell.openViewerChooser}
    >
      {content}
    </button>
  );
}

export function Menu() {
  const t = useText();
  const shell = useShell();
  const view = useAppState((s) => s.view);
  const fullscreen = useStore(shell.fullscreen.state, (s) => s.fullscreen);
  const sourceLine = useSourceLine();
  const pending = useRef<ReturnType<typeof setTimeout> | null>(null);
  const cancelPending = () => {
    if (pending.current !== null) clearTimeout(pending.current);
    pending.current = null;
  };
  useEffect(() => cancelPending, []);

  const onItemFocus = (target: View) => {
    cancelPending();
    if (target === appStore.getState().view) return;
    pending.current = setTimeout(() => {
      pending.current = null;
      appStore.getState().setView(target);
    }, MENU_FOCUS_SWITCH_MS);
  };

  const fullscreenLabel = fullscreen ? t("controls.exitFullscreen") : t("controls.fullscreen");
  return (
    <nav className="tv-menu" data-tv-region="menu" aria-label={t("menu")}>
      <div className="tv-menu__head">
        <div className="tv-menu__brand">
          <img className="tv-menu__symbol" src="/mirsel-symbol.svg" alt="" aria-hidden="true" />
          <div>
            <div className="tv-menu__name">{t("app.title")}</div>
            <div className="tv-menu__source" data-testid="source-line">
              {sourceLine}
            </div>
          </div>
        </div>
        <ViewerBadge />
      </div>
      <ul className="tv-menu__items">
        {MENU_ITEMS.map(({ view: item, label, Icon }) => (
          <li key={item}>
            <button
              type="button"
              className="tv-menu__item"
              data-view={item}
              data-tv-selected={item === view ? "true" : undefined}
              aria-current={item === view ? "page" : undefined}
              onFocus={() => onItemFocus(item)}
              onBlur={cancelPending}
              onClick={() => {
                cancelPending();
                shell.chooseView(item);
              }}
            >
              <Icon className="tv-menu__icon" aria-hidden="true" />
              <span>{t(label)}</span>
            </button>
          </li>
        ))}
      </ul>
      <div className="tv-menu__foot">
        <FootButton
          testId="subscriptions-button"
          Icon={ListPlus}
          label={t("settings.profiles")}
          onClick={shell.openSubscriptions}
        />
        <FootButton
          testId="help-button"
          Icon={CircleHelp}
          label={t("help")}
          onClick={shell.openHelp}
        />
        <FootButton
          testId="fullscreen-toggle"
          Icon={fullscreen ? Minimize : Maximize}
          label={t("player.fullscreen")}
          title={fullscreenLabel}
          pressed={fullscreen}
          hint={t("controls.fullscreenHint")}
          onClick={() => void shell.fullscreen.toggle()}
        />
      </div>
    </nav>
  );
}
