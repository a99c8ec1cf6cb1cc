// Publishes one desktop version: copies the package into an output folder,
// signs it with minisign and writes the manifest the installed programs read.
//
//   npx tsx tools/release/release.ts --version 1.3.0 --package Ondeo.AppImage \
//     --secret-key ~/.minisign/ondeo.key --out out/release \
//     [--name Ondeo-1.3.0-x86_64.AppImage] [--notes fr=notes.fr.txt ...]
//
// Output: out/app/latest.json, out/app/<name>, out/app/<name>.minisig and
// out/dl/<name> (the copy for the download site).
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";

export const PLATFORM_KEY = "linux-x86_64";
export const PACKAGE_EXTENSION = ".AppImage";

export interface DesktopEntry {
  file: string;
  signature: string;
}

export interface Manifest {
  version: string;
  notes: Record<string, string>;
  desktop: Record<string, DesktopEntry>;
  [other: string]: unknown;
}

export interface ReleaseOptions {
  version: string;
  packagePath: string;
  secretKey: string;
  outDir: string;
  name?: string;
  notes?: Record<string, string>;
  minisign?: string;
}

const VERSION_PATTERN = /^\d+(\.\d+)*$/;
// Plain file names only: the name becomes part of two addresses.
const NAME_PATTERN = /^[A-Za-z0-9._+-]+$/;

// Replaces this platform's entry, version and notes; keeps what other
// platforms published in the same manifest.
export function updateManifest(
  previous: Partial<Manifest> | undefined,
  version: string,
  notes: Record<string, string>,
  entry: DesktopEntry,
): Manifest {
  return {
    ...previous,
    version,
    notes,
    desktop: { ...(previous?.desktop ?? {}), [PLATFORM_KEY]: entry },
  };
}

export function checkOptions(options: ReleaseOptions): string | null {
  const name = options.name ?? basename(options.packagePath);
  if (!VERSION_PATTERN.test(options.version))
    return `version "${options.version}" is not dotted numbers such as 1.3.0`;
  if (!NAME_PATTERN.test(name) || !name.endsWith(PACKAGE_EXTENSION))
    return `package name "${name}" must be a plain file name ending in ${PACKAGE_EXTENSION}`;
  return null;
}

function readManifest(path: string): Partial<Manifest> | undefined {
  if (!existsSync(path)) return undefined;
  const parsed: unknown = JSON.parse(readFileSync(path, "utf8"));
  return parsed && typeof parsed === "object" ? (parsed as Partial<Manifest>) : undefined;
}

export function release(options: ReleaseOptions): Manifest {
  const problem = checkOptions(options);
  if (problem) throw new Error(problem);
  const name = options.name ?? basename(options.packagePath);
  const appDir = join(options.outDir, "app");
  const dlDir = join(options.outDir, "dl");
  mkdirSync(appDir, { recursive: true });
  mkdirSync(dlDir, { recursive: true });

  const published = join(appDir, name);
  copyFileSync(options.packagePath, published);
  const signaturePath = `${published}.minisig`;
  // The secret key's password, if it has one, is asked on the terminal.
  const signed = spawnSync(
    options.minisign ?? "minisign",
    [
      "-S",
      "-s",
      options.secretKey,
      "-m",
      published,
      "-x",
      signaturePath,
      "-t",
      `Ondeo ${options.version} ${name}`,
    ],
    { stdio: ["inherit", "ignore", "inherit"] },
  );
  if (signed.error) throw signed.error;
  if (signed.status !== 0) throw new Error(`minisign failed with status ${signed.status}`);
  copyFileSync(published, join(dlDir, name));

  const manifestPath = join(appDir, "latest.json");
  const manifest = updateManifest(
    readManifest(manifestPath),
    options.version,
    options.notes ?? {},
    {
      file: name,
      signature: readFileSync(signaturePath).toString("base64"),
    },
  );
  writeFileSync(manifestPath, `${JSON.stringify(manifest, null, 2)}\n`);
  return manifest;
}

export function parseArguments(argv: string[]): ReleaseOptions {
  const values: Record<string, string> = {};
  const notes: Record<string, string> = {};
  for (let i = 0; i < argv.length; i += 2) {
    const flag = argv[i];
    const value = argv[i + 1];
    if (!flag.startsWith("--") || value === undefined)
      throw new Error(`unexpected argument ${flag}`);
    if (flag === "--notes") {
      const [locale, file] = value.split(/=(.*)/s);
      if (!locale || !file) throw new Error(`--notes takes LOCALE=FILE, got ${value}`);
      notes[locale] = readFileSync(file, "utf8").trimEnd();
    } else {
      values[flag.slice(2)] = value;
    }
  }
  for (const required of ["version", "package", "secret-key", "out"])
    if (!values[required]) throw new Error(`missing --${required}`);
  return {
    version: values.version,
    packagePath: values.package,
    secretKey: values["secret-key"],
    outDir: values.out,
    name: values.name,
    notes,
    minisign: values.minisign,
  };
}

if (process.argv[1] && basename(process.argv[1]).startsWith("release.")) {
  try {
    const manifest = release(parseArguments(process.argv.slice(2)));
    console.log(`published ${manifest.version}: ${manifest.desktop[PLATFORM_KEY].file}`);
  } catch (error) {
    console.error(`release: ${(error as Error).message}`);
    process.exit(1);
  }
}
