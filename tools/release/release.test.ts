import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { checkOptions, release, updateManifest } from "./release";

describe("release", () => {
  let dir: string;
  beforeAll(() => {
    dir = mkdtempSync(join(tmpdir(), "ondeo-release-"));
    const made = spawnSync("minisign", [
      "-G",
      "-W",
      "-p",
      join(dir, "key.pub"),
      "-s",
      join(dir, "key.sec"),
    ]);
    expect(made.status).toBe(0);
  });
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it("writes a package, a signature minisign accepts and the manifest", () => {
    const input = join(dir, "build-output");
    writeFileSync(input, "new program");
    writeFileSync(join(dir, "notes.fr"), "• Guide plus rapide\n• Corrections\n");
    const out = join(dir, "out");

    const manifest = release({
      version: "1.3.0",
      packagePath: input,
      secretKey: join(dir, "key.sec"),
      outDir: out,
      name: "Ondeo-1.3.0-x86_64.AppImage",
      notes: { fr: readFileSync(join(dir, "notes.fr"), "utf8").trimEnd() },
    });

    const published = join(out, "app", "Ondeo-1.3.0-x86_64.AppImage");
    expect(readFileSync(published, "utf8")).toBe("new program");
    expect(readFileSync(join(out, "dl", "Ondeo-1.3.0-x86_64.AppImage"), "utf8")).toBe(
      "new program",
    );
    const onDisk = JSON.parse(readFileSync(join(out, "app", "latest.json"), "utf8"));
    expect(onDisk).toEqual(manifest);
    expect(onDisk.version).toBe("1.3.0");
    expect(onDisk.notes).toEqual({ fr: "• Guide plus rapide\n• Corrections" });
    const entry = onDisk.desktop["linux-x86_64"];
    expect(entry.file).toBe("Ondeo-1.3.0-x86_64.AppImage");

    const signature = join(dir, "from-manifest.minisig");
    writeFileSync(signature, Buffer.from(entry.signature, "base64"));
    const verified = spawnSync("minisign", [
      "-V",
      "-p",
      join(dir, "key.pub"),
      "-m",
      published,
      "-x",
      signature,
    ]);
    expect(verified.status).toBe(0);
  });

  it("keeps what other platforms published", () => {
    const merged = updateManifest(
      {
        version: "1.2.0",
        notes: { fr: "old" },
        desktop: { "other-arm64": { file: "a", signature: "b" } },
        android: { x: 1 },
      },
      "1.3.0",
      {},
      { file: "Ondeo.AppImage", signature: "sig" },
    );
    expect(merged).toEqual({
      version: "1.3.0",
      notes: {},
      desktop: {
        "other-arm64": { file: "a", signature: "b" },
        "linux-x86_64": { file: "Ondeo.AppImage", signature: "sig" },
      },
      android: { x: 1 },
    });
  });

  it.each([
    ["1.3", "Ondeo.AppImage", null],
    ["v1.3", "Ondeo.AppImage", "version"],
    ["1.3.", "Ondeo.AppImage", "version"],
    ["1.3", "Ondeo.appimage", "package name"],
    ["1.3", "my Ondeo.AppImage", "package name"],
    ["1.3", "x/../Ondeo.AppImage", "package name"],
  ])("checks version %s and name %s", (version, name, problem) => {
    const result = checkOptions({ version, name, packagePath: "p", secretKey: "k", outDir: "o" });
    if (problem === null) expect(result).toBeNull();
    else expect(result).toContain(problem);
  });
});
