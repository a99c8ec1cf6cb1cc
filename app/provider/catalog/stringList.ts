// Parsing a long JSON list of texts (group keys, title keys) on the interface thread in pieces,
// with a turn of the event loop between two pieces: one JSON.parse of a few hundred thousand
// texts would hold the thread for longer than a frame.
import type { Yield } from "./unpack";

/** A quarter of a megabyte of text per piece: a millisecond or two of parsing. */
export const LIST_PIECE_CHARS = 1 << 18;

/**
 * Where the piece starting at `from` may end: the comma of a `","` boundary whose first quote is
 * not escaped, at least `size` characters further; -1 when the rest is one piece.
 */
function pieceEnd(text: string, from: number, size: number): number {
  let at = text.indexOf('","', from + size);
  while (at >= 0) {
    let slashes = 0;
    while (text.charCodeAt(at - 1 - slashes) === 92 /* \ */) slashes++;
    if (slashes % 2 === 0) return at + 1;
    at = text.indexOf('","', at + 1);
  }
  return -1;
}

/**
 * The texts of `json`, a JSON list of texts. A cut that falls inside a text (one made only of
 * a comma) leaves a piece that does not parse; the list is then parsed in one go, so the
 * answer is always that of JSON.parse. Throws what JSON.parse throws.
 */
export async function parseStringList(
  json: string,
  pause: Yield,
  pieceChars = LIST_PIECE_CHARS,
): Promise<string[]> {
  const body = json.trim();
  if (body.length <= pieceChars || !body.startsWith('["') || !body.endsWith('"]'))
    return JSON.parse(json) as string[];
  const texts: string[] = [];
  try {
    let from = 1;
    while (from < body.length - 1) {
      const end = pieceEnd(body, from, pieceChars);
      const stop = end < 0 ? body.length - 1 : end;
      const piece = JSON.parse(`[${body.slice(from, stop)}]`) as unknown[];
      for (const text of piece) {
        if (typeof text !== "string") throw new TypeError("not a text");
        texts.push(text);
      }
      if (end < 0) break;
      from = end + 1;
      await pause();
    }
  } catch {
    return JSON.parse(json) as string[];
  }
  return texts;
}
