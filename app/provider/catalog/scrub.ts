// Keeps the subscription's credentials out of everything written to disk. Portals put the user
// name and password into stream, logo and redirect addresses ("http://host/live/user/pass/1.ts",
// "…?username=user&password=pass"); such texts are dropped from the saved copy. Ordinary texts
// (titles, plots, category names) are kept even when they happen to contain the password: a
// short password such as "tv1" or "2024" would otherwise wipe whole parts of the catalog.

export interface ScrubCredentials {
  username: string;
  password: string;
}

/** Below this length a password matches too much ordinary text to be a needle on its own. */
const MIN_PASSWORD_NEEDLE = 3;

export interface ScrubNeedles {
  /** Found anywhere in a text that contains an address ("://"). */
  inAddress: string[];
  /** Found anywhere: path segments and query members, address or not. */
  anywhere: string[];
}

function spellings(value: string): string[] {
  const encoded = encodeURIComponent(value);
  return encoded === value ? [value] : [value, encoded];
}

export function scrubNeedles({ username, password }: ScrubCredentials): ScrubNeedles {
  const anywhere: string[] = [];
  const inAddress: string[] = [];
  if (username !== "") {
    for (const name of spellings(username)) anywhere.push(`/${name}/`, `username=${name}`);
  }
  if (password.length >= MIN_PASSWORD_NEEDLE) {
    for (const secret of spellings(password)) {
      inAddress.push(secret);
      anywhere.push(`/${secret}/`, `password=${secret}`);
    }
  }
  return { inAddress: [...inAddress, ...anywhere], anywhere };
}

/** True when the text would carry a credential to disk. */
export function carriesCredential(text: string, needles: ScrubNeedles): boolean {
  const list = text.includes("://") ? needles.inAddress : needles.anywhere;
  for (const needle of list) if (text.includes(needle)) return true;
  return false;
}

/**
 * A copy of `value` without the texts that carry a credential: such an element is left out of
 * its list, such a member out of its object. Numbers, booleans and null stay.
 */
export function scrubCredentials(value: unknown, credentials: ScrubCredentials): unknown {
  const needles = scrubNeedles(credentials);
  if (needles.inAddress.length === 0) return value;
  return scrubValue(value, needles);
}

const DROP = Symbol("drop");

function scrubValue(value: unknown, needles: ScrubNeedles): unknown {
  if (typeof value === "string") return carriesCredential(value, needles) ? DROP : value;
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) {
    const list: unknown[] = [];
    for (const element of value) {
      const kept = scrubValue(element, needles);
      if (kept !== DROP) list.push(kept);
    }
    return list;
  }
  const object: Record<string, unknown> = {};
  for (const key in value) {
    const kept = scrubValue((value as Record<string, unknown>)[key], needles);
    if (kept !== DROP) object[key] = kept;
  }
  return object;
}
