import { INVALID_STREAM } from "./errors";
import { formatCatchUpTime } from "./timeZone";
import { isContainerExtension, isSafeId } from "./values";

export interface Credentials {
  /** Normalised server address, without a trailing slash. */
  baseUrl: string;
  username: string;
  password: string;
}

export type ApiParams = Record<string, string | number>;

/** The `player_api.php` address; the query is form-encoded (space as "+"). */
export function apiUrl(account: Credentials, action?: string, params: ApiParams = {}): string {
  const query = new URLSearchParams();
  query.append("username", account.username);
  query.append("password", account.password);
  if (action !== undefined) query.append("action", action);
  for (const [key, value] of Object.entries(params)) query.append(key, String(value));
  return `${account.baseUrl}/player_api.php?${query}`;
}

export type StreamKind = "live" | "movie" | "series";

function checkStream(id: number, extension: string): void {
  if (!isSafeId(id) || !isContainerExtension(extension)) throw new Error(INVALID_STREAM);
}

function credentialPath(account: Credentials): string {
  return `${encodeURIComponent(account.username)}/${encodeURIComponent(account.password)}`;
}

export function streamUrl(
  account: Credentials,
  kind: StreamKind,
  id: number,
  extension: string,
): string {
  checkStream(id, extension);
  return `${account.baseUrl}/${kind}/${credentialPath(account)}/${id}.${extension}`;
}

/**
 * A catch-up address. The length is in whole minutes (at least one) and the start is
 * written in the account's time zone.
 */
export function timeshiftUrl(
  account: Credentials,
  streamId: number,
  start: number,
  stop: number,
  timeZone?: string,
  extension = "ts",
): string {
  checkStream(streamId, extension);
  if (!Number.isFinite(start) || !Number.isFinite(stop) || !(stop > start)) {
    throw new Error(INVALID_STREAM);
  }
  const minutes = Math.max(1, Math.ceil((stop - start) / 60));
  const startText = formatCatchUpTime(start, timeZone);
  return `${account.baseUrl}/timeshift/${credentialPath(account)}/${minutes}/${startText}/${streamId}.${extension}`;
}
