// The catalog worker's steps in JavaScriptCore, the web view's engine, without a window: the
// processing of a saved copy and of a download of the test portal's films, each step in
// milliseconds of processor time (the sum leaves out the download's decoding, which here is not
// the engine's own decoder). Steady figures on a busy machine, where the window's are not.
// Needs a C compiler and libjavascriptcoregtk-4.1-dev. Prints figures only.
//   npx tsx tools/bench/catalog_worker_steps.ts [films] [rounds]
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { build } from "esbuild";

const FILMS = Number(process.argv[2] ?? 100_000);
const ROUNDS = Number(process.argv[3] ?? 3);

async function main(): Promise<void> {
  const dir = mkdtempSync(join(tmpdir(), "ondeo-jsc-"));
  try {
    const runner = join(dir, "jsc_run");
    const flags = execFileSync("pkg-config", ["--cflags", "--libs", "javascriptcoregtk-4.1"])
      .toString()
      .trim()
      .split(/\s+/);
    execFileSync("cc", ["-O2", "-o", runner, join(import.meta.dirname, "jsc_run.c"), ...flags]);
    const script = join(dir, "steps.js");
    await build({
      entryPoints: [join(import.meta.dirname, "catalog_worker_steps.script.ts")],
      bundle: true,
      format: "iife",
      target: "es2022",
      outfile: script,
      define: { FILMS: String(FILMS), ROUNDS: String(ROUNDS) },
      logLevel: "warning",
    });
    execFileSync(runner, [script], { stdio: "inherit" });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
