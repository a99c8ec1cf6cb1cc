/** Words that mark adult content in titles and category names (regular expressions, lower case). */
export const ADULT_BASE_WORDS: readonly string[] = [
  "adult(?:[aeio]s?|s)?",
  "x{3,}",
  "porn(?!ic)[a-z]*",
  "eroti[cqks][a-z]*",
  "sex(?:y|film[a-z]*|kino[a-z]*|movies?|videos?|clips?)?",
  "hentai",
  "dorcel",
  "brazzers",
  "films?\\s+x(?![-0-9])",
];

/** Words that mark adult categories only: in a film title they name ordinary things. */
export const ADULT_CATEGORY_WORDS: readonly string[] = [
  "erwachsen[a-z]*",
  "sex[eo]",
  "sesso",
  "charme",
  "v\\.?\\s*m\\.?\\s*18",
  "ab\\s*18(?![0-9:.]|\\s*(?:uhr|monat))",
  "fsk\\s*18(?![0-9])",
  "(?:interdite?s?|deconseillee?s?)\\s+aux\\s+moins\\s+de\\s+18",
  "classee?s?\\s+x(?![-0-9])",
];

/** 18+ marks in any position: '18+', '+18', '🔞'. */
export const ADULT_AGE_MARKS = "(?<![0-9])18\\s*\\+|\\+\\s*18(?![0-9])|\\u{1F51E}";

/** '-18' as a category tag ('Films -18'), but not a time, a date or an hour ('-18:00', '-18h'). */
export const ADULT_CATEGORY_AGE_MARK = "(?:^|(?<=[ |(\\[]))-18(?![0-9:.]|\\s*h)";

/** Phrases that contain "adult" without being adult: young-adult fiction, adult-contemporary radio. */
export const NOT_ADULT_PHRASES =
  "(?:young|jeunes?|giovani|junge[nr]?)\\s+(?:adult|erwachsen)[a-z]*|adult\\s+contemporary";
