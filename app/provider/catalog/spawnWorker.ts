// Starts the background worker "catalog". Written as one literal expression so that the
// bundler finds the worker's entry and builds it as a module of its own.
export function spawnCatalogWorker(): Worker {
  return new Worker(new URL("./catalog.worker.ts", import.meta.url), {
    type: "module",
    name: "catalog",
  });
}
