// The update flow's own small store: whether this installation can update itself, the offer,
// checks and the installation with its progress. Screens read it and call its actions.
import { createStore, type StoreApi } from "zustand/vanilla";

import { errorCategory, type UpdateErrorCategory } from "./errors";
import { manifestUrl, packageUrls, readOffer, type UpdateOffer } from "./manifest";
import type { RefusedPackage, UpdateHost } from "./updateHost";

export const FIRST_CHECK_DELAY_MS = 15_000;
export const CHECK_INTERVAL_MS = 43_200_000;
export const MANIFEST_CONNECT_TIMEOUT_MS = 15_000;

export interface UpdateData {
  current: string;
  available: UpdateOffer | null;
  /** Version postponed with "Plus tard", for this run only. */
  later: string;
  checking: boolean;
  /** 0–1 while an installation runs, else null. */
  progress: number | null;
  error: UpdateErrorCategory | "";
  upToDate: boolean;
  supported: boolean;
  refused: RefusedPackage | null;
}

export interface UpdateActions {
  /** Once, after the saved state was restored. Answers a function that stops the checks. */
  start(): Promise<() => void>;
  check(manual: boolean): Promise<void>;
  install(): Promise<void>;
  postpone(): void;
}

export type UpdateState = UpdateData & UpdateActions;
export type UpdateStore = StoreApi<UpdateState>;

export interface Timers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

const globalTimers: Timers = {
  setTimeout: (callback, ms) => globalThis.setTimeout(callback, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  setInterval: (callback, ms) => globalThis.setInterval(callback, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

export function initialUpdateData(): UpdateData {
  return {
    current: "",
    available: null,
    later: "",
    checking: false,
    progress: null,
    error: "",
    upToDate: false,
    supported: false,
    refused: null,
  };
}

function readRefusedRecord(value: unknown): RefusedPackage | null {
  if (typeof value !== "object" || value === null) return null;
  const { sha256, error } = value as Record<string, unknown>;
  return typeof sha256 === "string" && typeof error === "string" ? { sha256, error } : null;
}

export interface UpdateStoreOptions {
  timers?: Timers;
  /** Starting values other than the initial ones (previews and tests). */
  initial?: Partial<UpdateData>;
}

export function createUpdateStore(host: UpdateHost, options: UpdateStoreOptions = {}): UpdateStore {
  const timers = options.timers ?? globalTimers;
  // Kept outside the state: answered once per run, read by every check.
  let platform: string | null = null;
  let refusedRead = false;

  return createStore<UpdateState>()((set, get) => {
    async function fetchOffer(manual: boolean): Promise<void> {
      if (!refusedRead) {
        refusedRead = true;
        set({ refused: readRefusedRecord(await host.readRefused().catch(() => null)) });
      }
      const installed = await host.appVersion();
      const { server } = await host.addresses();
      const response = await host.fetchManifest(manifestUrl(server), MANIFEST_CONNECT_TIMEOUT_MS);
      if (response.status === 404) {
        set({ current: installed, available: null, upToDate: manual });
        return;
      }
      if (response.status < 200 || response.status > 299)
        throw new Error(`HTTP ${response.status}`);
      const offer = readOffer(await response.json(), platform ?? "", installed);
      set({ current: installed, available: offer, upToDate: manual && offer === null });
    }

    return {
      ...initialUpdateData(),
      ...options.initial,

      async start() {
        platform = await host.desktopUpdateKind().catch(() => null);
        if (platform === null) return () => {};
        const installed = await host.appVersion().catch(() => "");
        set({ supported: true, current: installed });
        let interval: unknown = null;
        const first = timers.setTimeout(() => {
          void get().check(false);
          interval = timers.setInterval(() => void get().check(false), CHECK_INTERVAL_MS);
        }, FIRST_CHECK_DELAY_MS);
        return () => {
          timers.clearTimeout(first);
          if (interval !== null) timers.clearInterval(interval);
        };
      },

      async check(manual) {
        if (!get().supported || get().checking) return;
        set({ checking: true, upToDate: false, error: "" });
        try {
          await fetchOffer(manual);
        } catch {
          // An automatic check fails silently.
          if (manual) set({ error: "network" });
        } finally {
          set({ checking: false });
        }
      },

      async install() {
        const offer = get().available;
        if (!offer || get().progress !== null) return;
        set({ progress: 0, error: "" });
        let stopListening: () => void = () => {};
        try {
          stopListening = await host.onProgress(({ done, total }) => {
            // Late events of a finished attempt must not bring the bar back.
            if (get().progress !== null)
              set({ progress: total > 0 ? Math.min(1, done / total) : 0 });
          });
          const { server, downloads } = await host.addresses();
          await host.installDesktopUpdate(
            packageUrls(server, downloads, offer.file.file),
            offer.file.signature,
          );
          // The host now replaces the program, starts the new version and exits.
        } catch (failure) {
          set({ progress: null, error: errorCategory(failure) });
        } finally {
          stopListening();
        }
      },

      postpone() {
        const offer = get().available;
        set({ later: offer ? offer.version : get().later, error: "" });
      },
    };
  });
}
