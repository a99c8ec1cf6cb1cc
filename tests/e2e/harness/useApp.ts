/** Starts one program for a `describe` block and closes it after the block. */
import { afterAll, beforeAll } from "vitest";
import { OndeoApp, type StartOptions } from "./app";

/**
 * Registers the start and the close; returns the running app. `options` may
 * be a function, read when the program starts (after earlier beforeAll hooks).
 */
export function useApp(options?: StartOptions | (() => StartOptions)): () => OndeoApp {
  let app: OndeoApp | undefined;
  beforeAll(async () => {
    app = await OndeoApp.start(typeof options === "function" ? options() : options);
  });
  afterAll(async () => {
    await app?.close();
  });
  return () => {
    if (!app) throw new Error("The program did not start");
    return app;
  };
}
