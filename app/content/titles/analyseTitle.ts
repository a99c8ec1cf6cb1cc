import { foldAccents } from "./accentFold";
import { applyWord, type ApplyMode } from "./applyWord";
import { tokenizeTitle, type WordToken } from "./tokenizer";
import { emptyFoundTags, mergeFoundTags, type FoundTags } from "./versionTags";
import { isYearLike } from "./years";

export interface TitleAnalysis {
  /** The title's own words, lower-cased and accent-folded, joined by one space. */
  key: string;
  year?: number;
  found: FoundTags;
  /** Index of the first word that belongs to the title (past the end when none does). */
  lead: number;
  /** The words, with `used` set on those read as tags or years. */
  words: WordToken[];
}

/** Bracket groups with more words than this are part of the title, not tags. */
const MAX_TAG_GROUP_WORDS = 4;
/** The leading run of tags holds at most this many words. */
const MAX_LEADING_RUN = 3;

/**
 * Reads the version tags, year and title key of a film or series name such as
 * 'FR: Le Titre (2019) MULTI 1080p'. `yearHint` is the item's known year: a trailing number
 * equal to it is read as the year, not as part of the title.
 */
export function analyseTitle(text: string, yearHint?: number): TitleAnalysis {
  const { words, groups } = tokenizeTitle(text);
  const found = emptyFoundTags();
  const count = words.length;
  let year: number | undefined;
  let firstFree = 0;
  const skipUsed = () => {
    while (firstFree < count && words[firstFree].used) firstFree++;
  };

  for (const group of groups) {
    const size = group.end - group.first;
    if (!group.closed || size === 0 || size > MAX_TAG_GROUP_WORDS) continue;
    skipUsed();
    const groupFound = emptyFoundTags();
    const groupYear = readTagRun(
      words,
      group.first,
      group.end,
      groupFound,
      firstFree >= group.first ? "weak" : "strong",
    );
    if (groupYear === false) continue;
    mergeFoundTags(found, groupFound);
    if (year === undefined && groupYear !== undefined) year = groupYear;
    for (let index = group.first; index < group.end; index++) words[index].used = true;
  }

  skipUsed();
  consumeLeadingRun(text, words, firstFree, found);
  skipUsed();
  const lead = firstFree;

  const trailing = consumeTrailingWords(text, words, found, yearHint ?? year);
  if (year === undefined) year = trailing;

  let key = "";
  for (const word of words) {
    if (word.used || applyWord(word, found, "title")) continue;
    const part = foldAccents(word.text);
    key = key ? key + " " + part : part;
  }
  const analysis: TitleAnalysis = { key: key.toLowerCase(), found, lead, words };
  if (year !== undefined) analysis.year = year;
  return analysis;
}

/**
 * Applies words `from` to `to` in `mode`. Answers false when one of them is neither a tag
 * nor a year, else the first year among them (or undefined).
 */
function readTagRun(
  words: readonly WordToken[],
  from: number,
  to: number,
  found: FoundTags,
  mode: ApplyMode,
): number | undefined | false {
  let year: number | undefined;
  for (let index = from; index < to; index++) {
    const word = words[index];
    if (isYearLike(word.text)) year ??= Number(word.text);
    else if (!applyWord(word, found, mode)) return false;
  }
  return year;
}

type Gap = "spaces" | "other" | "separator";

function isSpaceCode(code: number): boolean {
  return code === 32 || code === 9 || code === 160;
}

/** The text between two words: a separator ("|", ":", a dash before a space), other marks or spaces. */
function classifyGap(text: string, from: number, to: number): Gap {
  let gap: Gap = "spaces";
  for (let index = from; index < to; index++) {
    const code = text.charCodeAt(index);
    if (code === 124 || code === 58) return "separator";
    if (code === 45 || code === 0x2013) {
      const after = index + 1;
      if (after === text.length || isSpaceCode(text.charCodeAt(after))) return "separator";
    }
    if (!isSpaceCode(code)) gap = "other";
  }
  return gap;
}

/** 'FR: Title', 'MULTI 4K - Title': tags before a separator at the start are weak hints. */
function consumeLeadingRun(
  text: string,
  words: WordToken[],
  first: number,
  found: FoundTags,
): void {
  const last = Math.min(first + MAX_LEADING_RUN - 1, words.length - 2);
  for (let index = first; index <= last; index++) {
    const gap = classifyGap(text, words[index].end, words[index + 1].start);
    if (gap === "separator") {
      const runFound = emptyFoundTags();
      if (readRunAsTags(words, first, index + 1, runFound)) {
        mergeFoundTags(found, runFound);
        for (let run = first; run <= index; run++) words[run].used = true;
      }
      return;
    }
    if (gap === "other" || words[index + 1].used) return;
  }
}

function readRunAsTags(
  words: readonly WordToken[],
  from: number,
  to: number,
  found: FoundTags,
): boolean {
  for (let index = from; index < to; index++) {
    if (!applyWord(words[index], found, "weak")) return false;
  }
  return true;
}

/** A year after "-", "–", "|" or ":" is the title's year even without a hint: 'Title - 2019'. */
function followsYearSeparator(text: string, from: number, to: number): boolean {
  let index = to - 1;
  while (index >= from && isSpaceCode(text.charCodeAt(index))) index--;
  if (index < from) return false;
  const code = text.charCodeAt(index);
  return code === 45 || code === 0x2013 || code === 124 || code === 58;
}

/**
 * Walks back from the last word over tags and accepted years, always leaving one word of
 * title. Answers the year read there, if any.
 */
function consumeTrailingWords(
  text: string,
  words: WordToken[],
  found: FoundTags,
  acceptedYear: number | undefined,
): number | undefined {
  let free = 0;
  for (const word of words) if (!word.used) free++;
  let year: number | undefined;
  for (let index = words.length - 1; index > 0 && free > 1; index--) {
    const word = words[index];
    if (word.used) continue;
    if (isYearLike(word.text)) {
      const value = Number(word.text);
      if (value !== acceptedYear && !followsYearSeparator(text, words[index - 1].end, word.start))
        break;
      year ??= value;
    } else if (!applyWord(word, found, "strong")) break;
    word.used = true;
    free--;
  }
  return year;
}
