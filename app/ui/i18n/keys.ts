import type { ControlsTable, FeaturesTable, InterfaceTable, SectionsTable } from "./tables";
import type { DottedKey, PlaceholderOf, PlaceholderValue, TextAt } from "./types";

/**
 * Every text key: the interface table's keys as they are ("menu"), the other tables' keys as
 * dotted paths ("nav.home", "series.plural", "home.rows.history"). No two tables share a path.
 */
export type TextKey =
  | DottedKey<InterfaceTable>
  | DottedKey<SectionsTable>
  | DottedKey<ControlsTable>
  | DottedKey<FeaturesTable>;

/** The French text of a key, as a literal type. */
export type FrenchText<K extends TextKey> =
  K extends DottedKey<InterfaceTable>
    ? InterfaceTable[K]
    : K extends DottedKey<SectionsTable>
      ? TextAt<SectionsTable, K>
      : K extends DottedKey<ControlsTable>
        ? TextAt<ControlsTable, K>
        : TextAt<FeaturesTable, K>;

/** The placeholders a key's text takes (the same in every language). */
export type TextPlaceholder<K extends TextKey> = PlaceholderOf<FrenchText<K>>;

/** Values for every placeholder of a key's text. */
export type TextParams<K extends TextKey> = Readonly<Record<TextPlaceholder<K>, PlaceholderValue>>;

/** No argument for a text without placeholders; otherwise one value per placeholder. */
export type TextParamsArgs<K extends TextKey> = [TextPlaceholder<K>] extends [never]
  ? []
  : [params: TextParams<K>];
