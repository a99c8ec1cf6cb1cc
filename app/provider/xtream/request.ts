import { readBodyChunks, type ProgressListener } from "./body";
import { abortError, LOAD_FAILED } from "./errors";
import type { HttpFetch, HttpResponse } from "./http";

export interface TimeLimits {
  /** Whole request, body included, when the body is read in one go. */
  requestMs: number;
  /** Whole request when the body is streamed with progress reports. */
  streamedMs: number;
  connectMs: number;
}

export const DEFAULT_TIME_LIMITS: TimeLimits = {
  requestMs: 20_000,
  streamedMs: 90_000,
  connectMs: 15_000,
};

export interface RequestOptions {
  signal?: AbortSignal;
  /** Given for streamed reads: they get the longer time limit. */
  onProgress?: ProgressListener;
}

/**
 * One GET with its own controller, timer and listener, so that requests can run side by side.
 * Every failure becomes the generic message unless the caller cancelled, which gives the
 * abort error.
 */
export async function fetchBody(
  fetchImpl: HttpFetch,
  limits: TimeLimits,
  url: string,
  { signal: callerSignal, onProgress }: RequestOptions,
): Promise<Uint8Array[]> {
  const controller = new AbortController();
  const cancel = () => controller.abort();
  if (callerSignal?.aborted) cancel();
  else callerSignal?.addEventListener("abort", cancel, { once: true });
  const timer = setTimeout(cancel, onProgress ? limits.streamedMs : limits.requestMs);
  let response: HttpResponse | undefined;
  try {
    if (controller.signal.aborted) throw abortError();
    response = await fetchImpl(url, {
      signal: controller.signal,
      connectTimeoutMs: limits.connectMs,
    });
    if (response.status < 200 || response.status > 299) throw new Error(`HTTP ${response.status}`);
    return await readBodyChunks(response, controller.signal, onProgress);
  } catch {
    // Frees the connection of a refused or half-read answer.
    void response?.body?.cancel().catch(() => {});
    if (callerSignal?.aborted) throw abortError();
    throw new Error(LOAD_FAILED);
  } finally {
    clearTimeout(timer);
    callerSignal?.removeEventListener("abort", cancel);
  }
}
