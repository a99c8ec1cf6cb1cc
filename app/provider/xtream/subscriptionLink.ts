import { normaliseBaseUrl } from "./baseUrl";
import type { Credentials } from "./urls";
import { parseUrl } from "./values";

const HAS_SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*:\/\//;
const LINK_SCRIPT = /\/(?:get|player_api)\.php/;
const LINK_PATH = /\/(?:get|player_api)\.php\/?$/;

function withScheme(text: string): string {
  return HAS_SCHEME.test(text) ? text : `http://${text}`;
}

/**
 * Reads a provider's full link (`…/get.php?username=…&password=…`). Anything that is not
 * such a link gives no result, never an error.
 */
export function parseSubscriptionLink(text: string): Credentials | undefined {
  const trimmed = text.trim();
  if (!LINK_SCRIPT.test(trimmed)) return undefined;
  const url = parseUrl(withScheme(trimmed));
  if (!url || !LINK_PATH.test(url.pathname)) return undefined;
  const username = url.searchParams.get("username")?.trim() ?? "";
  const password = url.searchParams.get("password") ?? "";
  if (username === "" || password === "") return undefined;
  try {
    return { baseUrl: normaliseBaseUrl(url.href), username, password };
  } catch {
    return undefined;
  }
}

export interface ProfileInput {
  name: string;
  baseUrl: string;
  username: string;
  password: string;
}

/** Prepares the subscription form for saving; an unusable address throws. */
export function normaliseProfileInput<T extends ProfileInput>(input: T): T {
  return {
    ...input,
    name: input.name.trim(),
    baseUrl: normaliseBaseUrl(withScheme(input.baseUrl.trim())),
    username: input.username.trim(),
  };
}
