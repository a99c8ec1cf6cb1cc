import type { Locale } from "./locales";

interface NavigatorLanguages {
  readonly languages?: readonly string[];
  readonly language?: string;
}

/** The system's preferred languages, then its primary language, as the web view reports them. */
export function systemLanguages(
  nav: NavigatorLanguages | undefined = globalThis.navigator,
): string[] {
  if (!nav) return [];
  const languages = [...(nav.languages ?? [])];
  if (nav.language) languages.push(nav.language);
  return languages;
}

/** Sets the document's language attribute, which screen readers and hyphenation follow. */
export function applyDocumentLanguage(
  locale: Locale,
  doc: Pick<Document, "documentElement"> | undefined = globalThis.document,
): void {
  if (doc) doc.documentElement.lang = locale;
}
