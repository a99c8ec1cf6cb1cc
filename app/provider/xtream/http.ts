// The seam between the client and whatever performs HTTP requests: the host's native client
// inside the application, the platform's fetch elsewhere (tests, tools, a plain browser).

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

export const platformFetch: HttpFetch = (url, init) => fetch(url, { signal: init.signal });
