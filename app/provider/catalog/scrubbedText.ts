// The text of a catalog as it is saved (scrubbed of credentials), built from the item slices
// already made for the interface when nothing needs scrubbing: most providers' lists carry no
// credentials, and then the catalog is neither copied by the scrub nor serialised a second time.
import { scrubCredentials, scrubNeedles, type ScrubCredentials } from "./scrub";

/** The catalog as built by the worker: `items` is its last member. */
interface CatalogLike {
  items: unknown[];
}

/**
 * `JSON.stringify(catalog)` from the catalog without its items and the items' slices (each a
 * JSON list of a run of items, in order). Null when the items are not the last member.
 */
function joinedText(catalog: CatalogLike, slices: readonly string[]): string | null {
  const head = JSON.stringify({ ...catalog, items: [] });
  const end = '"items":[]}';
  if (!head.endsWith(end)) return null;
  const parts: string[] = [head.slice(0, -2)];
  for (const slice of slices) {
    if (slice.length <= 2) continue; // "[]": a run of no items
    if (parts.length > 1) parts.push(",");
    parts.push(slice.slice(1, -1));
  }
  parts.push("]}");
  return parts.join("");
}

/**
 * A needle as it appears inside a JSON string, or null when it has no fixed written form (a
 * surrogate code unit is written escaped or not depending on its neighbours).
 */
function writtenNeedle(needle: string): string | null {
  return /[\uD800-\uDFFF]/.test(needle) ? null : JSON.stringify(needle).slice(1, -1);
}

/**
 * Whether the serialised catalog surely holds no text the scrub would drop: no needle appears
 * anywhere in it (a text that carries one holds one of the needles the scrub looks for in
 * addresses, a superset of the others), and no member is named "__proto__" (which the scrub's
 * copy would not keep as a member).
 */
function surelyClean(text: string, credentials: ScrubCredentials): boolean {
  if (text.includes('"__proto__"')) return false;
  for (const needle of scrubNeedles(credentials).inAddress) {
    const written = writtenNeedle(needle);
    if (written === null || text.includes(written)) return false;
  }
  return true;
}

/**
 * The scrubbed catalog's JSON text, exactly `JSON.stringify(scrubCredentials(catalog, …))`:
 * joined from the slices when nothing needs scrubbing, else scrubbed and serialised.
 */
export function scrubbedCatalogText(
  catalog: CatalogLike,
  slices: readonly string[],
  credentials: ScrubCredentials,
): string {
  const joined = joinedText(catalog, slices);
  if (joined !== null && surelyClean(joined, credentials)) return joined;
  return JSON.stringify(scrubCredentials(catalog, credentials));
}
