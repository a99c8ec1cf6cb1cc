// Release notes as shown in the update dialog: one item per line, bullets removed.

const LEADING_BULLET = /^\s*[•·*-]\s*/;

/** The note lines of `locale`; one line is shown as a paragraph, several as a list. */
export function releaseNoteLines(
  notes: Readonly<Record<string, string>>,
  locale: string,
): string[] {
  const text = notes[locale];
  if (typeof text !== "string") return [];
  return text
    .split("\n")
    .map((line) => line.replace(LEADING_BULLET, "").trim())
    .filter((line) => line !== "");
}
