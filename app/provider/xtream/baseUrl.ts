import { INVALID_BASE_URL } from "./errors";

const API_SCRIPT_SUFFIX = /\/(?:player_api|get)\.php\/?$/;

/**
 * Reduces a server address to scheme, host, port and folder: the query, the fragment, a
 * trailing `player_api.php` or `get.php` and trailing slashes go. Throws the URL parser's
 * own error for text that is not an address at all.
 */
export function normaliseBaseUrl(text: string): string {
  const url = new URL(text.trim());
  if (url.protocol !== "http:" && url.protocol !== "https:") throw new Error(INVALID_BASE_URL);
  // Credentials in the address would travel in every stream address and log line.
  if (url.username !== "" || url.password !== "") throw new Error(INVALID_BASE_URL);
  url.search = "";
  url.hash = "";
  url.pathname = url.pathname.replace(API_SCRIPT_SUFFIX, "").replace(/\/+$/, "");
  return url.href.replace(/\/$/, "");
}
