// Per-entry visibility ranks read from small typed tables: the category and language of every
// version, numbered once per index, so that ranking a hundred thousand matches is a tight loop.
import { languageRank } from "../grouping";
import { VERSION_LANGUAGES, type VersionLanguage } from "../titles";
import type { SearchIndex } from "./searchIndex";
import { adultName, categoryLanguageRank, type SearchVisibility } from "./visibility";

/** The versions of every entry (a channel is its own single version), as numbers. */
export interface VersionTable {
  /** Entry e owns versions `starts[e]` to `starts[e + 1]` (exclusive). */
  starts: Int32Array;
  /** Number of each version's category id text in `categoryIds`. */
  categories: Int32Array;
  /** Films: each version's language, 0 for none, else 1 + its place in `VERSION_LANGUAGES`. */
  languages?: Uint8Array;
  /** Category id texts ("" for an item without category). */
  categoryIds: string[];
}

interface TableItem {
  category_id?: unknown;
}

const categoryText = (item: TableItem) =>
  item.category_id == null ? "" : String(item.category_id);

/** Numbers the versions of `entries`; `versionsOf` lists an entry's items and their languages. */
export function versionTable<E>(
  entries: readonly E[],
  versionsOf: (entry: E) => readonly { item: TableItem; tags?: { language?: VersionLanguage } }[],
  withLanguages: boolean,
): VersionTable {
  const starts = new Int32Array(entries.length + 1);
  const categoryNumbers = new Map<string, number>();
  const categoryIds: string[] = [];
  const categories: number[] = [];
  const languages: number[] = [];
  for (let entry = 0; entry < entries.length; entry++) {
    starts[entry] = categories.length;
    for (const version of versionsOf(entries[entry])) {
      const id = categoryText(version.item);
      let number = categoryNumbers.get(id);
      if (number === undefined) {
        number = categoryIds.length;
        categoryIds.push(id);
        categoryNumbers.set(id, number);
      }
      categories.push(number);
      const language = version.tags?.language;
      if (withLanguages) languages.push(language ? LANGUAGE_CODE[language] : 0);
    }
  }
  starts[entries.length] = categories.length;
  const table: VersionTable = { starts, categories: Int32Array.from(categories), categoryIds };
  if (withLanguages) table.languages = Uint8Array.from(languages);
  return table;
}

const LANGUAGE_CODE = Object.fromEntries(
  VERSION_LANGUAGES.map((language, place) => [language, place + 1]),
) as Record<VersionLanguage, number>;

/** Ranks capped at this value fit the sort key. */
export const MAX_RANK = 7;

/** Ranks of one visibility context over an index's numbered categories and languages. */
interface RankTables {
  hidden: Uint8Array;
  /** Rank by category number (live and series) or by language code (films). */
  values: Int8Array;
}

function rankTables(index: SearchIndex<unknown>, visibility: SearchVisibility): RankTables {
  const { categoryIds, languages } = index.versions;
  const hiddenIds = visibility.hidden[index.kind];
  const hidden = Uint8Array.from(categoryIds, (id) => (hiddenIds.has(id) ? 1 : 0));
  const values = languages
    ? Int8Array.from([undefined, ...VERSION_LANGUAGES], (language) =>
        languageRank(language, visibility.audio),
      )
    : Int8Array.from(categoryIds, (id) =>
        categoryLanguageRank(index.categoryLanguages.get(id), visibility),
      );
  return { hidden, values };
}

/** The item of version `at` of an entry (a channel entry is its own item). */
function itemAt(index: SearchIndex<unknown>, entry: number, at: number): { name: unknown } {
  const value = index.entries[entry];
  return (Array.isArray(value) ? value[at].item : value) as { name: unknown };
}

/**
 * A function giving an entry's rank for the context: the best rank among the versions the
 * viewer may see (category not hidden; for a child, title not adult), capped at `MAX_RANK`,
 * or -1 when none.
 */
export function entryRanker(
  index: SearchIndex<unknown>,
  visibility: SearchVisibility,
): (entry: number) => number {
  const { hidden, values } = rankTables(index, visibility);
  const { starts, categories, languages } = index.versions;
  const adultMode = index.kind === "live" ? "category" : "title";
  const kids = visibility.kids;
  return (entry) => {
    let best = -1;
    const first = starts[entry];
    for (let version = first; version < starts[entry + 1]; version++) {
      const category = categories[version];
      if (hidden[category] === 1) continue;
      if (kids && adultName(itemAt(index, entry, version - first), adultMode)) continue;
      const rank = values[languages === undefined ? category : languages[version]];
      if (best < 0 || rank < best) best = rank;
    }
    return best > MAX_RANK ? MAX_RANK : best;
  };
}
