import { TAG_WORDS, TITLE_TWO_WORD_FORMS, type TagWord } from "./tagWords";
import { VERSION_LANGUAGES } from "./versionTags";

// The words the title scanner recognises, numbered, so that a word of a title is looked up
// from its characters in place: no copy, no upper-casing, no string hashing per word.

/** Tag words, parts of two-word forms and their merged forms, in upper case; an id is an index. */
const LEXICON_WORDS: readonly string[] = [
  ...new Set([
    ...TAG_WORDS.keys(),
    ...TITLE_TWO_WORD_FORMS.keys(),
    ...[...TITLE_TWO_WORD_FORMS.values()].flatMap((seconds) => [...seconds.entries()].flat()),
  ]),
];

/** No lexicon word. */
export const NO_WORD = -1;

const ID_OF_WORD = new Map(LEXICON_WORDS.map((word, id) => [word, id]));

/** The upper-case word of an id. */
export function lexiconWord(id: number): string {
  return LEXICON_WORDS[id];
}

/** Tag kinds by number, so that recording a tag is a switch over small integers. */
export const NOT_A_TAG = 0;
export const QUALITY_TAG = 1;
export const HDR_TAG = 2;
export const AUDIO_TAG = 3;
export const CODE_TAG = 4;
export const NEUTRAL_TAG = 5;

const KIND_NUMBERS: Readonly<Record<TagWord["kind"], number>> = {
  quality: QUALITY_TAG,
  hdr: HDR_TAG,
  audio: AUDIO_TAG,
  code: CODE_TAG,
  neutral: NEUTRAL_TAG,
};

/** The values of HDR words: Dolby Vision ranks above plain HDR. */
export const HDR_VALUE = 1;
export const DV_VALUE = 2;

const tagKinds = new Uint8Array(LEXICON_WORDS.length);
const tagValues = new Uint8Array(LEXICON_WORDS.length);
for (const [id, word] of LEXICON_WORDS.entries()) {
  const tag = TAG_WORDS.get(word);
  tagKinds[id] = tag ? KIND_NUMBERS[tag.kind] : NOT_A_TAG;
  if (tag?.kind === "quality") tagValues[id] = tag.value;
  else if (tag?.kind === "hdr") tagValues[id] = tag.value === "DV" ? DV_VALUE : HDR_VALUE;
  else if (tag?.kind === "audio" || tag?.kind === "code") {
    tagValues[id] = VERSION_LANGUAGES.indexOf(tag.value) + 1;
  }
}

/** The tag kind of a word id (NOT_A_TAG for parts of two-word forms). */
export function tagKind(id: number): number {
  return tagKinds[id];
}

/**
 * What a tag word says, as a small number: the quality (1–4) of a quality word, HDR_VALUE or
 * DV_VALUE for an HDR word, 1 + the place of its language among VERSION_LANGUAGES for a
 * version or code word.
 */
export function tagValue(id: number): number {
  return tagValues[id];
}

const ID_BITS = 8;
const MERGED_IDS = new Map<number, number>();
/** 1 for the first words of two-word forms ('FULL', 'WEB'): most words never start one. */
const startsForm = new Uint8Array(LEXICON_WORDS.length);
for (const [first, seconds] of TITLE_TWO_WORD_FORMS) {
  const firstId = ID_OF_WORD.get(first)!;
  startsForm[firstId] = 1;
  for (const [second, merged] of seconds) {
    MERGED_IDS.set((firstId << ID_BITS) | ID_OF_WORD.get(second)!, ID_OF_WORD.get(merged)!);
  }
}

/** The id of the two-word form made of the words `first` and `second` ('FULL' 'HD' → 'FHD'), or NO_WORD. */
export function mergedId(first: number, second: number): number {
  if (startsForm[first] === 0) return NO_WORD;
  return MERGED_IDS.get((first << ID_BITS) | second) ?? NO_WORD;
}

/** The id of an upper-case word, or NO_WORD. */
export function idOfUpperWord(upper: string): number {
  return ID_OF_WORD.get(upper) ?? NO_WORD;
}

/** Longer words of a title are never tags, so they are never looked up. */
export const MAX_LEXICON_LENGTH = 10;

// The words by shape: first character (ASCII) and length. A shape holds one to three words,
// so a word of a title is found by comparing its characters with these few.
const SHAPE_BITS = 4;
const shapeOf = (code: number, size: number) => (code << SHAPE_BITS) | size;
const shapeStarts = new Uint16Array((128 << SHAPE_BITS) + 1);
{
  const byShape = LEXICON_WORDS.filter((word) => word.length <= MAX_LEXICON_LENGTH).map((word) => ({
    id: ID_OF_WORD.get(word)!,
    shape: shapeOf(word.charCodeAt(0), word.length),
  }));
  byShape.sort((a, b) => a.shape - b.shape || a.id - b.id);
  for (const [at, { shape }] of byShape.entries()) {
    shapeStarts[shape + 1] = at + 1;
  }
  for (let shape = 1; shape < shapeStarts.length; shape++) {
    shapeStarts[shape] = Math.max(shapeStarts[shape], shapeStarts[shape - 1]);
  }
}

/**
 * Whether a word starting with the character `code` and `size` units long has the first
 * character and length of a lexicon word: only such words are upper-cased or looked up.
 */
export function hasLexiconShape(code: number, size: number): boolean {
  if (code >= 128 || size > MAX_LEXICON_LENGTH) return false;
  const shape = shapeOf(code, size);
  return shapeStarts[shape] !== shapeStarts[shape + 1];
}

// The words by their characters: a word of at most ten characters from "0"–"9", "A"–"Z",
// "a"–"z" and "+" is written in base 38 as two small integers (the symbols of its first five
// characters and of the next five, letters read in upper case), and found in an open-addressed
// table of those pairs. The title scanner works the pair out while it reads the word.
export const LEXICON_BASE = 38;
/** Characters per half of a word's pair. */
export const LEXICON_HALF = MAX_LEXICON_LENGTH / 2;
const SYMBOLS = new Uint8Array(128);
{
  const alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+";
  for (let at = 0; at < alphabet.length; at++) {
    SYMBOLS[alphabet.charCodeAt(at)] = at + 1;
    SYMBOLS[alphabet.toLowerCase().charCodeAt(at)] = at + 1;
  }
}

/** The symbol (1–37) of a character of lexicon words, read in upper case; 0 for others. */
export function lexiconSymbol(code: number): number {
  return code < 128 ? SYMBOLS[code] : 0;
}

const TABLE_BITS = 9;
const TABLE_MASK = (1 << TABLE_BITS) - 1;
const tableHeads = new Int32Array(1 << TABLE_BITS);
const tableTails = new Int32Array(1 << TABLE_BITS);
const tableIds = new Int16Array(1 << TABLE_BITS).fill(NO_WORD);

function slotOf(head: number, tail: number): number {
  return Math.imul(head ^ Math.imul(tail, 0x9e3779b1), 0x85ebca6b) >>> (32 - TABLE_BITS);
}

for (const [id, word] of LEXICON_WORDS.entries()) {
  if (word.length > MAX_LEXICON_LENGTH) continue;
  let head = 0;
  let tail = 0;
  for (let at = 0; at < word.length; at++) {
    if (at < LEXICON_HALF) head = head * LEXICON_BASE + SYMBOLS[word.charCodeAt(at)];
    else tail = tail * LEXICON_BASE + SYMBOLS[word.charCodeAt(at)];
  }
  let slot = slotOf(head, tail);
  while (tableIds[slot] !== NO_WORD) slot = (slot + 1) & TABLE_MASK;
  tableHeads[slot] = head;
  tableTails[slot] = tail;
  tableIds[slot] = id;
}

/**
 * The id of the word whose characters' symbols make `head` and `tail`, or NO_WORD. Symbols
 * start at 1, so that every word of up to ten characters has a pair of its own.
 */
export function idOfSymbols(head: number, tail: number): number {
  for (let slot = slotOf(head, tail); ; slot = (slot + 1) & TABLE_MASK) {
    const id = tableIds[slot];
    if (id === NO_WORD || (tableHeads[slot] === head && tableTails[slot] === tail)) return id;
  }
}
