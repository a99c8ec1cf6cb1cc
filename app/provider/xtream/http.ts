// The seam between the client and whatever performs HTTP requests: by default the host's
// native client, which falls back to the platform's fetch outside the host (tests, tools).

import { hostFetch } from "../../host/http";

export interface HttpResponse {
  status: number;
  headers: { get(name: string): string | null };
  /** Absent when the implementation cannot stream the body. */
  body: ReadableStream<Uint8Array> | null;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export interface HttpRequestInit {
  signal: AbortSignal;
  /** Time allowed to establish the connection; the platform fetch has no such limit. */
  connectTimeoutMs: number;
}

/** A GET request; the client adds no request headers. */
export type HttpFetch = (url: string, init: HttpRequestInit) => Promise<HttpResponse>;

export const defaultFetch: HttpFetch = (url, init) =>
  hostFetch(url, { signal: init.signal, connectTimeout: init.connectTimeoutMs });
