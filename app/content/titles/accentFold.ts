import { BoundedMemo } from "./memo";
import { forEachTitleWord } from "./tokenizer";

const COMBINING_MARKS = /[\u0300-\u036f]/g;
const foldedWords = new BoundedMemo<string>(20_000);

export function isAscii(text: string): boolean {
  for (let index = 0; index < text.length; index++) {
    if (text.charCodeAt(index) > 127) return false;
  }
  return true;
}

/** Decomposes a text and drops the combining accents (U+0300–U+036F), uncached. */
export function stripAccents(text: string, form: "NFD" | "NFKD" = "NFD"): string {
  return text.normalize(form).replace(COMBINING_MARKS, "");
}

/** Removes accents ("Épée" → "Epee"); case is kept. Word results are cached. */
export function foldAccents(text: string): string {
  if (isAscii(text)) return text;
  const cached = foldedWords.get(text);
  if (cached !== undefined) return cached;
  return foldedWords.set(text, stripAccents(text));
}

/** Every word of a text, lower-cased and without accents, joined by one space. */
export function normalisedWords(text: string): string {
  const words: string[] = [];
  forEachTitleWord(text, (start, end) => words.push(foldAccents(text.slice(start, end))));
  return words.join(" ").toLowerCase();
}
