import * as applyWord from "./applyWord";
import type { ApplyMode } from "./applyWord";
import * as lexicon from "./tagLexicon";
import { foldedWord, TitleKeyWriter } from "./titleKeyWriter";
import { sharedScanner, type TitleScanner } from "./titleScanner";
import * as wordFlags from "./wordFlags";
import type { FoundTags } from "./versionTags";

// V8 folds a module's own constants into optimised code, but reads an imported binding through
// its module cell at every use: the word loops work with local copies.
const { counts, STRONG, TagTally, TITLE, WEAK } = applyWord;
const { lexiconWord } = lexicon;
const { HAS_DIGIT, MERGED, NON_ASCII, USED } = wordFlags;

export interface TitleAnalysis {
  /** The title's own words, lower-cased and accent-folded, joined by one space. */
  key: string;
  year?: number;
  /** Shared with other titles that found the same: do not change it. */
  found: FoundTags;
  /** Index of the first word that belongs to the title (the word count when none does). */
  lead: number;
}

/** Bracket groups with more words than this are part of the title, not tags. */
const MAX_TAG_GROUP_WORDS = 4;
/** The leading run of tags holds at most this many words. */
const MAX_LEADING_RUN = 3;

/** The tally of the analysis under way; analyses run one at a time on their thread. */
const tally = new TagTally();

/**
 * Reads the version tags, year and title key of a film or series name such as
 * 'FR: Le Titre (2019) MULTI 1080p'. `yearHint` is the item's known year: a trailing number
 * equal to it is read as the year, not as part of the title.
 */
export function analyseTitle(text: string, yearHint?: number): TitleAnalysis {
  const scanner = sharedScanner;
  scanner.scan(text);
  const { lead, year } = markTagWords(scanner, yearHint);
  const key = titleKey(scanner);
  const found = tally.sharedFoundTags();
  // Whole literals: a field added later would need a second block of memory.
  return year === undefined ? { key, found, lead } : { key, found, lead, year };
}

/** Where the title's own words start and the year read, after `markTagWords`. */
export interface TagWordMarks {
  /** Index of the first word that belongs to the title (the word count when none does). */
  lead: number;
  year: number | undefined;
}

/** Reused: one title is read at a time. */
const marks: TagWordMarks = { lead: 0, year: undefined };
/** Words of the title under way marked `USED` so far. */
let usedWords = 0;

/**
 * Marks the tag and year words of a scanned title `USED`: bracket groups of tags, the
 * leading run before a separator, the trailing tags and years. Their tags go to the tally
 * under way. Answers a record that is valid until the next call.
 */
function markTagWords(scanner: TitleScanner, yearHint: number | undefined): TagWordMarks {
  let year: number | undefined;
  usedWords = 0;

  for (let group = 0; group < scanner.groupCount; group++) {
    const first = scanner.groupFirst[group];
    const end = scanner.groupEnd[group];
    if (!scanner.groupClosed[group] || end === first || end - first > MAX_TAG_GROUP_WORDS) continue;
    const mode = firstFreeWord(scanner) >= first ? WEAK : STRONG;
    if (!isTagRun(scanner, first, end, mode, true)) continue;
    for (let index = first; index < end; index++) {
      const value = yearAt(scanner, index);
      if (value !== undefined) year ??= value;
      else tally.record(scanner.tagIds[index], mode);
      scanner.flags[index] |= USED;
    }
    usedWords += end - first;
  }

  consumeLeadingRun(scanner, firstFreeWord(scanner));
  marks.lead = firstFreeWord(scanner);
  const trailingYear = consumeTrailingWords(scanner, yearHint ?? year);
  marks.year = year ?? trailingYear;
  return marks;
}

/**
 * The index of the first word of a scanned title that belongs to the title itself, after
 * marking its tag and year words `USED` (display titles read only where the words are).
 */
export function findTitleWords(scanner: TitleScanner): number {
  const { lead } = markTagWords(scanner, undefined);
  tally.reset();
  return lead;
}

function firstFreeWord(scanner: TitleScanner): number {
  let index = 0;
  while (index < scanner.count && scanner.flags[index] & USED) index++;
  return index;
}

/** Four digits starting with "19" or "20": the word's year, else undefined. */
function yearAt(scanner: TitleScanner, index: number): number | undefined {
  // Most words have no digit: they are turned away by their flags.
  if ((scanner.flags[index] & (HAS_DIGIT | MERGED)) !== HAS_DIGIT) return undefined;
  const start = scanner.starts[index];
  if (scanner.ends[index] - start !== 4) return undefined;
  const text = scanner.text;
  const a = text.charCodeAt(start) - 48;
  const b = text.charCodeAt(start + 1) - 48;
  const c = text.charCodeAt(start + 2) - 48;
  const d = text.charCodeAt(start + 3) - 48;
  if (!((a === 1 && b === 9) || (a === 2 && b === 0)) || c < 0 || c > 9 || d < 0 || d > 9)
    return undefined;
  return a * 1000 + b * 100 + c * 10 + d;
}

/** Whether every word from `from` to `to` counts as a tag in `mode` (or is a year, when allowed). */
function isTagRun(
  scanner: TitleScanner,
  from: number,
  to: number,
  mode: ApplyMode,
  years: boolean,
): boolean {
  for (let index = from; index < to; index++) {
    if (years && yearAt(scanner, index) !== undefined) continue;
    if (!counts(scanner.tagIds[index], mode)) return false;
  }
  return true;
}

function isSpaceCode(code: number): boolean {
  return code === 32 || code === 9 || code === 160;
}

type Gap = "spaces" | "other" | "separator";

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
function consumeLeadingRun(scanner: TitleScanner, first: number): void {
  const last = Math.min(first + MAX_LEADING_RUN - 1, scanner.count - 2);
  for (let index = first; index <= last; index++) {
    const gap = classifyGap(scanner.text, scanner.ends[index], scanner.starts[index + 1]);
    if (gap === "separator") {
      if (!isTagRun(scanner, first, index + 1, WEAK, false)) return;
      for (let run = first; run <= index; run++) {
        tally.record(scanner.tagIds[run], WEAK);
        scanner.flags[run] |= USED;
      }
      usedWords += index + 1 - first;
      return;
    }
    if (gap === "other" || scanner.flags[index + 1] & USED) return;
  }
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
  scanner: TitleScanner,
  acceptedYear: number | undefined,
): number | undefined {
  const { flags, count } = scanner;
  let free = count - usedWords;
  let year: number | undefined;
  for (let index = count - 1; index > 0 && free > 1; index--) {
    if (flags[index] & USED) continue;
    const value = yearAt(scanner, index);
    if (value !== undefined) {
      if (
        value !== acceptedYear &&
        !followsYearSeparator(scanner.text, scanner.ends[index - 1], scanner.starts[index])
      ) {
        break;
      }
      year ??= value;
    } else {
      const tagId = scanner.tagIds[index];
      if (!counts(tagId, STRONG)) break;
      tally.record(tagId, STRONG);
    }
    flags[index] |= USED;
    free--;
  }
  return year;
}

const SPACE = 32;

/** The key of the title under way; titles are read one at a time. */
const keyWriter = new TitleKeyWriter();

/**
 * The unconsumed words that are not quality, HDR or version words, lower-cased and folded.
 * The words are picked and measured first, so that the key is written in one go; when they
 * stand in the title as one run of ASCII words apart by single spaces, the key is that run
 * lower-cased by the engine.
 */
function titleKey(scanner: TitleScanner): string {
  const { text, flags, starts, ends, ids, tagIds, count } = scanner;
  let length = -1;
  let first = -1;
  let end = 0;
  let oneRun = true;
  for (let index = 0; index < count; index++) {
    const wordFlags = flags[index];
    if (wordFlags & USED) continue;
    const tagId = tagIds[index];
    if (counts(tagId, TITLE)) {
      tally.record(tagId, TITLE);
      flags[index] = wordFlags | USED;
      continue;
    }
    if (wordFlags & MERGED) {
      length += 1 + lexiconWord(ids[index]).length;
      oneRun = false;
      continue;
    }
    const start = starts[index];
    if (first < 0) first = start;
    else if (oneRun) oneRun = start === end + 1 && text.charCodeAt(end) === SPACE;
    if (wordFlags & NON_ASCII) oneRun = false;
    end = ends[index];
    length += 1 + end - start;
  }
  if (length < 0) return "";
  if (oneRun) return text.slice(first, end).toLowerCase();

  keyWriter.begin(length);
  for (let index = 0; index < count; index++) {
    const wordFlags = flags[index];
    if (wordFlags & USED) continue;
    if (wordFlags & MERGED) {
      const word = lexiconWord(ids[index]);
      keyWriter.addAsciiWord(word, 0, word.length);
    } else if (!(wordFlags & NON_ASCII)) keyWriter.addAsciiWord(text, starts[index], ends[index]);
    else if (!keyWriter.addWord(text, starts[index], ends[index])) return foldedKey(scanner);
  }
  return keyWriter.text();
}

/** The key of a title with a word that folds to more or fewer units than it has. */
function foldedKey(scanner: TitleScanner): string {
  const words: string[] = [];
  for (let index = 0; index < scanner.count; index++) {
    if (scanner.flags[index] & USED) continue;
    const word = scanner.wordText(index);
    words.push(foldedWord(word, 0, word.length));
  }
  return words.join(" ");
}
