import { abortError } from "./errors";
import type { HttpResponse } from "./http";

export interface TransferProgress {
  phase: "downloading" | "processing";
  received: number;
  total?: number;
}

export type ProgressListener = (progress: TransferProgress) => void;

const REPORT_INTERVAL_MS = 250;

/** The announced size, when it is trustworthy: a positive length of an unencoded body. */
function expectedTotal(response: HttpResponse): number | undefined {
  const encoding = response.headers.get("content-encoding");
  if (encoding !== null && encoding.trim().toLowerCase() !== "identity") return undefined;
  const length = Number(response.headers.get("content-length") ?? "");
  return Number.isFinite(length) && length > 0 ? length : undefined;
}

/**
 * Reads the whole body as byte chunks, reporting progress at most every 250 ms. A
 * cancellation of `signal` also cancels the body reader and fails with the abort error.
 */
export async function readBodyChunks(
  response: HttpResponse,
  signal: AbortSignal,
  onProgress: ProgressListener = () => {},
): Promise<Uint8Array[]> {
  if (signal.aborted) throw abortError();
  if (!response.body) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (signal.aborted) throw abortError();
    onProgress({ phase: "processing", received: bytes.byteLength });
    return [bytes];
  }
  const total = expectedTotal(response);
  const reader = response.body.getReader();
  const cancelReader = () => void reader.cancel().catch(() => {});
  signal.addEventListener("abort", cancelReader, { once: true });
  try {
    const chunks: Uint8Array[] = [];
    let received = 0;
    let lastReport = Date.now();
    onProgress({ phase: "downloading", received, total });
    for (;;) {
      if (signal.aborted) throw abortError();
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.byteLength;
      const now = Date.now();
      if (now - lastReport >= REPORT_INTERVAL_MS) {
        lastReport = now;
        const known = total !== undefined && received <= total;
        onProgress(
          known ? { phase: "downloading", received, total } : { phase: "downloading", received },
        );
      }
    }
    if (signal.aborted) throw abortError();
    onProgress({ phase: "processing", received });
    return chunks;
  } finally {
    signal.removeEventListener("abort", cancelReader);
  }
}

/** Decodes byte chunks as UTF-8 text without joining them first. */
export function decodeChunks(chunks: Uint8Array[]): string {
  const decoder = new TextDecoder();
  let text = "";
  for (const chunk of chunks) text += decoder.decode(chunk, { stream: true });
  return text + decoder.decode();
}
