// Reading the update server's manifest ("/app/latest.json") into an offer for this platform.
import { isNewerVersion } from "./version";

export interface PackageEntry {
  file: string;
  signature: string;
}

export interface UpdateOffer {
  version: string;
  notes: Record<string, string>;
  file: PackageEntry;
  desktop: true;
}

export const MANIFEST_PATH = "/app/latest.json";

export function manifestUrl(serverBase: string): string {
  return serverBase + MANIFEST_PATH;
}

/** The two addresses of a package: the update server first, then the download site. */
export function packageUrls(serverBase: string, downloadSite: string, file: string): string[] {
  const name = encodeURIComponent(file);
  return [`${serverBase}/app/${name}`, `${downloadSite}/${name}`];
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function readEntry(manifest: Record<string, unknown>, platform: string): PackageEntry | null {
  const desktop = manifest.desktop;
  if (!isRecord(desktop)) return null;
  const entry = desktop[platform];
  if (!isRecord(entry)) return null;
  const { file, signature } = entry;
  if (typeof signature !== "string" || signature === "" || typeof file !== "string" || file === "")
    return null;
  return { file, signature };
}

function readNotes(value: unknown): Record<string, string> {
  if (!isRecord(value)) return {};
  const notes: Record<string, string> = {};
  for (const [locale, text] of Object.entries(value))
    if (typeof text === "string") notes[locale] = text;
  return notes;
}

/**
 * The offer a manifest makes to this installation: only with a signed entry for `platform`
 * and a version newer than `installed`; null otherwise.
 */
export function readOffer(
  manifest: unknown,
  platform: string,
  installed: string,
): UpdateOffer | null {
  if (!isRecord(manifest)) return null;
  const entry = readEntry(manifest, platform);
  const { version } = manifest;
  if (!entry || typeof version !== "string" || !isNewerVersion(version, installed)) return null;
  return { version, notes: readNotes(manifest.notes), file: entry, desktop: true };
}
