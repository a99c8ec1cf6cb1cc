/**
 * Typed access to the native host: commands, events, the window, application
 * and OS information. Outside the host, queries fall back to what a plain
 * browser offers and host-only actions reject with `HostUnavailableError`.
 */
import { hostConstants, invoke, isHost, listen } from "./bridge";
import type { AppInfo, OsInfo } from "./bridge";

export { HostError, HostUnavailableError, hostBridgeCalls, invoke, isHost, listen } from "./bridge";
export type { AppInfo, HostConstants, OsInfo } from "./bridge";

export interface PhysicalSize {
  width: number;
  height: number;
}

/** The main window. In a browser, full screen maps to the Fullscreen API. */
export const hostWindow = {
  isFullscreen(): Promise<boolean> {
    if (isHost()) return invoke<boolean>("window.is_fullscreen");
    return Promise.resolve(document.fullscreenElement !== null);
  },
  async setFullscreen(fullscreen: boolean): Promise<void> {
    if (isHost()) {
      await invoke<null>("window.set_fullscreen", { fullscreen });
      return;
    }
    if (fullscreen && !document.fullscreenElement)
      await document.documentElement.requestFullscreen();
    if (!fullscreen && document.fullscreenElement) await document.exitFullscreen();
  },
  innerSize(): Promise<PhysicalSize> {
    if (isHost()) return invoke<PhysicalSize>("window.inner_size");
    const ratio = window.devicePixelRatio || 1;
    return Promise.resolve({
      width: Math.round(window.innerWidth * ratio),
      height: Math.round(window.innerHeight * ratio),
    });
  },
  /** Physical size after every change of the window's size (host only). */
  onResized(listener: (size: PhysicalSize) => void): Promise<() => void> {
    return listen<PhysicalSize>("window-resized", listener);
  },
};

/** Application identity; the browser fallback has no version of its own. */
export const appInfo = {
  version(): Promise<string> {
    if (isHost()) return invoke<string>("app.version");
    return Promise.resolve(hostConstants()?.app.version ?? "0.0.0");
  },
  constants(): AppInfo | undefined {
    return hostConstants()?.app;
  },
};

/** Operating-system information (constants handed over at load, and the host name). */
export const osInfo = {
  constants(): OsInfo | undefined {
    return hostConstants()?.os;
  },
  hostname(): Promise<string | null> {
    if (isHost()) return invoke<string>("os.hostname");
    return Promise.resolve(null);
  },
};

/** Opens a web or mail address in the desktop's browser; a new tab outside the host. */
export async function openLink(url: string): Promise<void> {
  if (isHost()) {
    await invoke<null>("open_link", { url });
    return;
  }
  window.open(url, "_blank", "noopener,noreferrer");
}
