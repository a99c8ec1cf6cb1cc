// The background worker "catalog": handles exactly one request, then closes itself. It reads
// saved copies from and posts new ones to the host's text addresses itself.
import { processRequest } from "./process";
import type { WorkRequest, WorkerReply } from "./protocol";
import { StepClock } from "./workTimings";

const clock = new StepClock();
clock.mark("started");

interface WorkerScope {
  postMessage(message: WorkerReply, transfer?: Transferable[]): void;
  close(): void;
  onmessage: ((event: MessageEvent<WorkRequest>) => void) | null;
}

const scope = self as unknown as WorkerScope;

scope.onmessage = (event) => {
  scope.onmessage = null;
  void processRequest(
    event.data,
    (reply, transfer) => scope.postMessage(reply, transfer ?? []),
    fetch,
    true, // a saved copy crosses from the host in small pieces: fewer bytes, far fewer pieces
    clock,
  ).finally(() => scope.close());
};
scope.postMessage({ ready: true });
