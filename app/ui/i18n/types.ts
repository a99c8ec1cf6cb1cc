/** A text table: texts by key, possibly grouped in named sections. */
export type TextTree = { readonly [key: string]: string | TextTree };

/**
 * The shape another language must give a table: the same keys at every level, any text.
 * Missing and extra keys are both compile-time errors.
 */
export type SameKeys<T> = {
  readonly [K in keyof T]: T[K] extends string ? string : SameKeys<T[K]>;
};

/** Every key of a table as a dotted path: "nav.home", "catalog.updating.live". */
export type DottedKey<T, Prefix extends string = ""> = {
  [K in keyof T & string]: T[K] extends string
    ? `${Prefix}${K}`
    : DottedKey<T[K], `${Prefix}${K}.`>;
}[keyof T & string];

/** The text at a dotted path of a table. */
export type TextAt<T, Path extends string> = Path extends keyof T
  ? T[Path]
  : Path extends `${infer Head}.${infer Rest}`
    ? Head extends keyof T
      ? TextAt<T[Head], Rest>
      : never
    : never;

/** Placeholder names of a text: "Saison {s}, épisode {e}" gives "s" | "e". */
export type PlaceholderOf<S> = S extends `${string}{${infer Name}}${infer Rest}`
  ? Name | PlaceholderOf<Rest>
  : never;

/** A value for a placeholder: numbers are written in the interface language. */
export type PlaceholderValue = string | number;
