import { defineConfig } from "vitest/config";

// End-to-end tests drive the real program under Xvfb (see scripts/e2e.sh).
// They share one desktop session and one single-instance name, so they run
// one at a time.
export default defineConfig({
  test: {
    include: ["tests/e2e/**/*.test.ts"],
    environment: "node",
    pool: "forks",
    fileParallelism: false,
    maxConcurrency: 1,
    testTimeout: 90_000,
    hookTimeout: 90_000,
  },
});
