// Typed calls of the host's self-update commands and its "update-progress" event.
import type { UpdateHost, UpdateProgressEvent } from "../ui/update/updateHost";

/** The two bridge primitives these calls need (the host bridge provides them). */
export interface BridgeCalls {
  invoke<T>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen<T>(event: string, listener: (payload: T) => void): Promise<() => void>;
}

export interface UpdateAddresses {
  server: string;
  downloads: string;
}

export function updateCommands(bridge: BridgeCalls) {
  return {
    /** "linux-x86_64" when running as an AppImage, else null. */
    desktopUpdateKind: () => bridge.invoke<string | null>("desktop_update_kind"),
    /** Resolves with null when installed (the program then exits); rejects with the host's error text. */
    installDesktopUpdate: (urls: string[], signature: string) =>
      bridge.invoke<null>("install_desktop_update", { urls, signature }),
    /** Full path of the downloaded package. */
    downloadUpdate: (url: string) => bridge.invoke<string>("download_update", { url }),
    /** Base addresses of the update server and the download site this build was made with. */
    addresses: () => bridge.invoke<UpdateAddresses>("update.addresses"),
    appVersion: () => bridge.invoke<string>("app.version"),
    onProgress: (listener: (event: UpdateProgressEvent) => void) =>
      bridge.listen<UpdateProgressEvent>("update-progress", listener),
  };
}

/** What the update flow needs beyond the bridge: the manifest request and the store read. */
export interface UpdateHostServices {
  fetchManifest: UpdateHost["fetchManifest"];
  readRefused: UpdateHost["readRefused"];
}

export function createUpdateHost(bridge: BridgeCalls, services: UpdateHostServices): UpdateHost {
  const commands = updateCommands(bridge);
  return {
    desktopUpdateKind: commands.desktopUpdateKind,
    appVersion: commands.appVersion,
    addresses: commands.addresses,
    installDesktopUpdate: async (urls, signature) => {
      await commands.installDesktopUpdate(urls, signature);
    },
    onProgress: commands.onProgress,
    ...services,
  };
}
