// Writing answers, with the requested faults applied.

import type { IncomingMessage, ServerResponse } from "node:http";
import { once } from "node:events";
import type { Faults } from "./faults";

const ERROR_PAGE =
  "<html><head><title>Error</title></head><body><h1>Service unavailable</h1></body></html>";

export function wait(ms: number, response: ServerResponse): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      response.off("close", done);
      resolve();
    }
    response.once("close", done);
  });
}

/**
 * Applies the faults that come before the body. Returns false when the answer is already
 * settled (connection dropped, client gone, or an error status sent).
 */
export async function applyLeadingFaults(
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
): Promise<boolean> {
  if (faults.reset) {
    request.socket.destroy();
    return false;
  }
  if (faults.slowFirstByte) await wait(faults.slowFirstByte, response);
  if (response.destroyed) return false;
  if (faults.status) {
    response.writeHead(faults.status, { "content-type": "text/html" });
    response.end(ERROR_PAGE);
    return false;
  }
  return true;
}

async function write(response: ServerResponse, chunk: Buffer): Promise<void> {
  if (!response.write(chunk) && !response.destroyed) await once(response, "drain").catch(() => {});
}

/** Sends a whole body (as pieces), honouring every fault. */
export async function sendBody(
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
  contentType: string,
  pieces: readonly Buffer[],
): Promise<void> {
  if (!(await applyLeadingFaults(request, response, faults))) return;
  if (faults.notJson) {
    contentType = "text/html";
    pieces = [Buffer.from(ERROR_PAGE)];
  }
  const total = pieces.reduce((sum, piece) => sum + piece.byteLength, 0);
  // Readable from any page too: the window benchmark parses the same body in the program's page.
  const headers: Record<string, string | number> = {
    "content-type": contentType,
    "access-control-allow-origin": "*",
  };
  if (!faults.noLength) headers["content-length"] = total;
  response.writeHead(200, headers);

  if (faults.truncate) {
    const body = Buffer.concat(pieces as Buffer[]);
    response.write(body.subarray(0, Math.floor(body.byteLength / 2)), () =>
      request.socket.destroy(),
    );
    return;
  }
  if (faults.slowBody) {
    const body = Buffer.concat(pieces as Buffer[]);
    const steps = 20;
    const size = Math.ceil(body.byteLength / steps);
    for (let offset = 0; offset < body.byteLength && !response.destroyed; offset += size) {
      await write(response, body.subarray(offset, offset + size));
      await wait(faults.slowBody / steps, response);
    }
    response.end();
    return;
  }
  for (const piece of pieces) {
    if (response.destroyed) return;
    await write(response, piece);
  }
  response.end();
}

export function sendJson(
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
  value: unknown,
): Promise<void> {
  return sendBody(request, response, faults, "application/json", [
    Buffer.from(JSON.stringify(value)),
  ]);
}

export function sendStatus(response: ServerResponse, status: number, text = ""): void {
  response.writeHead(status, { "content-type": "text/plain; charset=utf-8" });
  response.end(text);
}
