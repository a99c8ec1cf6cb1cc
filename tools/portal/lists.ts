// Whole-list bodies, serialised once and kept as pieces: the large lists take seconds to make.

import type { Catalog, JsonRecord, PortalCategory } from "./catalog";

export type ListKind = "live" | "movies" | "series";

const PIECE_BYTES = 256 * 1024;

function itemAt(catalog: Catalog, kind: ListKind, index: number): JsonRecord {
  if (kind === "live") return catalog.channel(index);
  if (kind === "movies") return catalog.film(index);
  return catalog.series(index);
}

function countOf(catalog: Catalog, kind: ListKind): number {
  if (kind === "live") return catalog.sizes.channels;
  if (kind === "movies") return catalog.sizes.films;
  return catalog.sizes.series;
}

/** A JSON list as pieces of about 256 KB, optionally only one category's items. */
export function serialiseList(catalog: Catalog, kind: ListKind, categoryId?: string): Buffer[] {
  const pieces: Buffer[] = [];
  let text = "[";
  let first = true;
  const count = countOf(catalog, kind);
  for (let index = 0; index < count; index++) {
    const item = itemAt(catalog, kind, index);
    if (categoryId !== undefined && String(item.category_id) !== categoryId) continue;
    text += (first ? "" : ",") + JSON.stringify(item);
    first = false;
    if (text.length >= PIECE_BYTES) {
      pieces.push(Buffer.from(text));
      text = "";
    }
  }
  pieces.push(Buffer.from(text + "]"));
  return pieces;
}

export class ListCache {
  readonly #whole = new Map<ListKind, Buffer[]>();

  constructor(readonly catalog: Catalog) {}

  body(kind: ListKind, categoryId?: string): Buffer[] {
    if (categoryId !== undefined) return serialiseList(this.catalog, kind, categoryId);
    let pieces = this.#whole.get(kind);
    if (!pieces) {
      pieces = serialiseList(this.catalog, kind);
      this.#whole.set(kind, pieces);
    }
    return pieces;
  }
}

/** Categories as the portal sends them. */
export function categoryRecords(categories: PortalCategory[]) {
  return categories.map(({ category_id, category_name, parent_id }) => ({
    category_id,
    category_name,
    parent_id,
  }));
}
