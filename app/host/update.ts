// Typed calls of the host's self-update commands and its "update-progress" event, and the
// host side of the update flow (app/ui/update) assembled from them.
import type { UpdateHost, UpdateProgressEvent } from "../ui/update/updateHost";
import { hostBridgeCalls } from "./bridge";
import { hostFetch, type HostFetch } from "./http";
import { openStore } from "./store";

/** The two bridge primitives these calls need. */
export type BridgeCalls = typeof hostBridgeCalls;

export interface UpdateAddresses {
  server: string;
  downloads: string;
}

export const UPDATE_STORE_FILE = "ondeo-update.bin";

export function updateCommands(bridge: BridgeCalls = hostBridgeCalls) {
  return {
    /** "linux-x86_64" when running as an AppImage, else null. */
    desktopUpdateKind: () => bridge.invoke<string | null>("desktop_update_kind"),
    /** Resolves with null once installed (the program then exits); rejects with the host's error text. */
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

export interface UpdateHostParts {
  bridge?: BridgeCalls;
  fetch?: HostFetch;
  /** The "refused" record of "ondeo-update.bin"; read only, never written here. */
  readRefused?: () => Promise<unknown>;
}

async function readRefusedRecord(): Promise<unknown> {
  const store = await openStore(UPDATE_STORE_FILE);
  try {
    return (await store.get("refused")) ?? null;
  } finally {
    await store.close();
  }
}

/** The update flow's host: the bridge commands, the host's HTTP client and the store file. */
export function createUpdateHost(parts: UpdateHostParts = {}): UpdateHost {
  const commands = updateCommands(parts.bridge);
  const fetch = parts.fetch ?? hostFetch;
  return {
    desktopUpdateKind: commands.desktopUpdateKind,
    appVersion: commands.appVersion,
    addresses: commands.addresses,
    installDesktopUpdate: async (urls, signature) => {
      await commands.installDesktopUpdate(urls, signature);
    },
    onProgress: commands.onProgress,
    fetchManifest: (url, connectTimeoutMs) =>
      fetch(url, { connectTimeout: connectTimeoutMs, cache: "no-store" }),
    readRefused: parts.readRefused ?? readRefusedRecord,
  };
}
