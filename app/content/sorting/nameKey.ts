// The text films and series are sorted by name on.
import { displayTitle, type TitleKind } from "../titles";
import { isAscii, stripAccents } from "../titles/accentFold";

const LEADING_CODES = /^(?:\s*[A-Z]{2,3}\s*[:|\-–]\s*)+/;
const BRACKETED_YEARS = /[([]\s*(?:19|20)\d\d\s*[)\]]/g;
const QUALITY_AND_VERSION_WORDS =
  /(?<![\p{L}\p{N}])(?:4K|UHD|2160P|1080[PI]|FHD|720P|HD|SD|576P|480P|HDR10\+?|HDR|DV|DOVI|VOSTFR|VOST|STFR|SUBFRENCH|MULTI|VF[FQI2]?|VOF|TRUEFRENCH|VO)(?![\p{L}\p{N}])/gu;
const NOT_LETTER_OR_DIGIT = /[^a-z0-9]+/g;

/**
 * The display title without language codes, years in brackets, quality and version words and
 * accents, lower case, with "&" read as "and" and every other mark one space. Keys hold only
 * a–z, 0–9 and single spaces, so comparing code units orders them as a locale comparison does.
 */
export function sortNameKey(name: string, kind: TitleKind): string {
  return reduceName(name, kind);
}

const itemKeys = new WeakMap<object, string>();

/** `sortNameKey` of an item's name, computed once per item for every list holding it. */
export function itemSortNameKey(item: { name: unknown }, kind: TitleKind): string {
  let key = itemKeys.get(item);
  if (key === undefined) {
    key = reduceName(typeof item.name === "string" ? item.name : String(item.name ?? ""), kind);
    itemKeys.set(item, key);
  }
  return key;
}

/** Stores a key computed elsewhere (the catalog worker) for the item. */
export function seedItemSortNameKey(item: object, key: string): void {
  itemKeys.set(item, key);
}

function reduceName(name: string, kind: TitleKind): string {
  return nameKeyOfDisplayTitle(displayTitle(name, kind));
}

/** `sortNameKey` from the display title of the name (many names share one display title). */
export function nameKeyOfDisplayTitle(title: string): string {
  const reduced = title
    .replace(LEADING_CODES, "")
    .replace(BRACKETED_YEARS, " ")
    .replace(QUALITY_AND_VERSION_WORDS, " ");
  return (isAscii(reduced) ? reduced : stripAccents(reduced))
    .toLowerCase()
    .replace(/&/g, " and ")
    .replace(NOT_LETTER_OR_DIGIT, " ")
    .trim();
}
