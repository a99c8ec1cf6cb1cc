// The background worker "catalog": handles exactly one request, then closes itself.
import { processRequest } from "./process";
import type { WorkRequest, WorkerReply } from "./protocol";

interface WorkerScope {
  postMessage(message: WorkerReply, transfer?: Transferable[]): void;
  close(): void;
  onmessage: ((event: MessageEvent<WorkRequest>) => void) | null;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  scope.onmessage = null;
  processRequest(event.data, (reply, transfer) => scope.postMessage(reply, transfer ?? []));
  scope.close();
};
scope.postMessage({ ready: true });
