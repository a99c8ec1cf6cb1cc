// The test portal: a loopback HTTP server speaking the Xtream interface with a generated
// catalog, real media and faults on demand.

import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { makeAccounts, type Account } from "./accounts";
import { handleApi, handlePlaylist, type ApiContext } from "./api";
import { Catalog, type CatalogSizes } from "./catalog";
import { FaultSpecError, parseFaults, splitFaultPrefix, type Faults } from "./faults";
import { sendImage } from "./images";
import { ListCache } from "./lists";
import { ensureMedia } from "./media";
import { RequestLog } from "./requestLog";
import { sendStatus } from "./respond";
import { handleStream, type StreamContext } from "./streams";

export interface PortalOptions extends CatalogSizes {
  seed: number;
  /** 0 picks a free port. */
  port: number;
  host: string;
  username: string;
  password: string;
  timeZone: string;
  /** Where ffmpeg's media are cached. */
  mediaDir: string;
}

export const REPO_ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

export const DEFAULT_PORTAL_OPTIONS: PortalOptions = {
  seed: 1,
  channels: 2000,
  films: 5000,
  series: 1000,
  port: 0,
  host: "127.0.0.1",
  username: "ondeo",
  password: "portal",
  timeZone: "Europe/Paris",
  mediaDir: join(REPO_ROOT, "build", "portal-media"),
};

export interface Portal {
  /** The server address to type into the program, e.g. http://127.0.0.1:8731 */
  url: string;
  options: PortalOptions;
  accounts: Account[];
  catalog: Catalog;
  /** Builds the whole lists (and the media, unless told not to) now rather than at first request. */
  warm(options?: { media?: boolean }): Promise<void>;
  /** The server address under which every request meets these faults. */
  faultUrl(spec: string): string;
  /**
   * Faults for every request from now on, also under the plain address (null: none again), so
   * that a test can break a portal the program already loaded from. A fault prefix still wins.
   */
  setFaults(spec: string | null): void;
  /** Every request since start or the last `requests.clear()`. */
  requests: RequestLog;
  close(): Promise<void>;
}

export async function startPortal(overrides: Partial<PortalOptions> = {}): Promise<Portal> {
  const options = { ...DEFAULT_PORTAL_OPTIONS, ...overrides };
  const accounts = makeAccounts(options);
  const relays = new Set<{ kill(): void }>();
  const requests = new RequestLog();
  let standingFaults: Faults = {};
  const server: Server = createServer();
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port, options.host, () => resolve());
  });
  const port = (server.address() as AddressInfo).port;
  const origin = `http://${options.host}:${port}`;
  const catalog = new Catalog(options.seed, options, origin);
  const api: ApiContext = {
    catalog,
    lists: new ListCache(catalog),
    accounts,
    timeZone: options.timeZone,
    origin,
    port,
  };
  const streams: StreamContext = {
    catalog,
    accounts,
    relays,
    media: () => ensureMedia(options.mediaDir),
  };

  server.on("request", (request: IncomingMessage, response: ServerResponse) => {
    handle(request, response).catch((error: unknown) => {
      if (!response.headersSent) sendStatus(response, 500, String(error));
      else response.destroy();
    });
  });

  async function handle(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const url = new URL(request.url ?? "/", origin);
    let split;
    try {
      split = splitFaultPrefix(url.pathname);
    } catch (error) {
      if (error instanceof FaultSpecError) return sendStatus(response, 400, error.message);
      throw error;
    }
    const { path } = split;
    const faults = split.path === url.pathname ? standingFaults : split.faults;
    requests.record(path, url.searchParams);
    const parts = path.split("/").slice(1);
    if (path === "/player_api.php")
      return handleApi(api, request, response, faults, url.searchParams);
    if (path === "/get.php")
      return handlePlaylist(api, request, response, faults, url.searchParams);
    if (["live", "movie", "series", "timeshift"].includes(parts[0])) {
      return handleStream(streams, request, response, faults, parts);
    }
    if (parts[0] === "images" && parts.length === 3 && sendImage(response, parts[1], parts[2]))
      return;
    sendStatus(response, 404, "Not found");
  }

  return {
    url: origin,
    options,
    accounts,
    catalog,
    warm: async ({ media = true } = {}) => {
      for (const kind of ["live", "movies", "series"] as const) api.lists.body(kind);
      if (media) await streams.media();
    },
    faultUrl: (spec) => `${origin}/fault/${spec}`,
    setFaults: (spec) => {
      standingFaults = spec === null ? {} : parseFaults(spec);
    },
    requests,
    close: async () => {
      for (const relay of relays) relay.kill();
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}

/** An address where nothing listens, for "connection refused". */
export async function refusedAddress(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", () => resolve()));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return `http://127.0.0.1:${port}`;
}
