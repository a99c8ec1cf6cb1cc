// What the update flow needs from the host, as one small interface so that the flow can be
// tested with a fake and wired to the real bridge in one place (app/host/update.ts).

export interface UpdateProgressEvent {
  done: number;
  total: number;
}

export interface ManifestResponse {
  status: number;
  json(): Promise<unknown>;
}

/** The package refused on other platforms, kept in "ondeo-update.bin" under "refused". */
export interface RefusedPackage {
  sha256: string;
  error: string;
}

export interface UpdateHost {
  /** "linux-x86_64" when this installation can update itself, else null. */
  desktopUpdateKind(): Promise<string | null>;
  /** The installed version (the application's version). */
  appVersion(): Promise<string>;
  /** Base addresses of the update server and of the download site (build settings). */
  addresses(): Promise<{ server: string; downloads: string }>;
  /** GET without caching, with a connection time-out in milliseconds. */
  fetchManifest(url: string, connectTimeoutMs: number): Promise<ManifestResponse>;
  readRefused(): Promise<unknown>;
  /** Resolves when the host accepted the package (it then exits); rejects with its error text. */
  installDesktopUpdate(urls: string[], signature: string): Promise<void>;
  /** Listens to "update-progress"; resolves to the function that stops listening. */
  onProgress(listener: (event: UpdateProgressEvent) => void): Promise<() => void>;
}
