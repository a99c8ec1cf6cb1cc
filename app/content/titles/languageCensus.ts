import { categoryLanguage } from "./categoryLanguage";

export interface LanguageCount {
  language: string;
  count: number;
}

export interface LanguageCensus {
  /** Most frequent first; equal counts in order of first appearance. */
  languages: LanguageCount[];
  /** Names in which no language was found. */
  unlabelled: number;
}

/** Counts the language groups of a provider's category names (the language picker). */
export function languageCensus(names: Iterable<string>): LanguageCensus {
  const counts = new Map<string, number>();
  let unlabelled = 0;
  for (const name of names) {
    const language = categoryLanguage(name);
    if (language === undefined) unlabelled++;
    else counts.set(language, (counts.get(language) ?? 0) + 1);
  }
  const languages = [...counts].map(([language, count]) => ({ language, count }));
  languages.sort((a, b) => b.count - a.count);
  return { languages, unlabelled };
}
