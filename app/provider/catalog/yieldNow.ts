// Gives the event loop a turn between two steps of long work on the interface thread, so that
// keys and frames are handled while a big catalog is unpacked.

let channel: MessageChannel | null = null;
const waiting: Array<() => void> = [];

/** Resolves on a fresh task: a message port where available (no timer clamping), else a timer. */
export function yieldNow(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof MessageChannel === "undefined") {
      setTimeout(resolve, 0);
      return;
    }
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = () => waiting.shift()?.();
      // Under Node (tests, tools) an open port would otherwise keep the process alive.
      (channel.port1 as unknown as { unref?: () => void }).unref?.();
    }
    waiting.push(resolve);
    channel.port2.postMessage(null);
  });
}
