import { releaseNoteLines } from "./releaseNotes";

/** One note line as a paragraph, several as a list of "•" items, none as nothing. */
export function ReleaseNotes({ notes, locale }: { notes: Record<string, string>; locale: string }) {
  const lines = releaseNoteLines(notes, locale);
  if (lines.length === 0) return null;
  if (lines.length === 1) return <p className="update-notes">{lines[0]}</p>;
  return (
    <ul className="update-notes" style={{ listStyle: "none", padding: 0 }}>
      {lines.map((line, index) => (
        <li key={index}>• {line}</li>
      ))}
    </ul>
  );
}
