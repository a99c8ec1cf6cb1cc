import { TAG_WORDS, TITLE_TWO_WORD_FORMS, type TagWord } from "./tagWords";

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

const tagKinds = new Uint8Array(LEXICON_WORDS.length);
const tagQualities = new Uint8Array(LEXICON_WORDS.length);
const tagTexts: string[] = [];
for (const [id, word] of LEXICON_WORDS.entries()) {
  const tag = TAG_WORDS.get(word);
  tagKinds[id] = tag ? KIND_NUMBERS[tag.kind] : NOT_A_TAG;
  tagQualities[id] = tag?.kind === "quality" ? tag.value : 0;
  tagTexts.push(tag && tag.kind !== "quality" && tag.kind !== "neutral" ? tag.value : "");
}

/** The tag kind of a word id (NOT_A_TAG for parts of two-word forms). */
export function tagKind(id: number): number {
  return tagKinds[id];
}

/** The quality (1–4) of a quality word. */
export function tagQuality(id: number): number {
  return tagQualities[id];
}

/** The hdr value of an HDR word, the language of a version or code word. */
export function tagText(id: number): string {
  return tagTexts[id];
}

const ID_BITS = 8;
const MERGED_IDS = new Map<number, number>();
for (const [first, seconds] of TITLE_TWO_WORD_FORMS) {
  for (const [second, merged] of seconds) {
    MERGED_IDS.set(
      (ID_OF_WORD.get(first)! << ID_BITS) | ID_OF_WORD.get(second)!,
      ID_OF_WORD.get(merged)!,
    );
  }
}

/** The id of the two-word form made of the words `first` and `second` ('FULL' 'HD' → 'FHD'), or NO_WORD. */
export function mergedId(first: number, second: number): number {
  return MERGED_IDS.get((first << ID_BITS) | second) ?? NO_WORD;
}

/** The id of an upper-case word, or NO_WORD. */
export function idOfUpperWord(upper: string): number {
  return ID_OF_WORD.get(upper) ?? NO_WORD;
}

// Open-addressed table from a hash of the upper-case characters to id + 1 (0: empty slot).
const SLOT_BITS = 9;
const SLOT_MASK = (1 << SLOT_BITS) - 1;
const slots = new Int16Array(1 << SLOT_BITS);

function upperCode(code: number): number {
  return code >= 97 && code <= 122 ? code - 32 : code;
}

function slotOf(hash: number): number {
  return (hash ^ (hash >>> SLOT_BITS)) & SLOT_MASK;
}

function hashOf(text: string, start: number, end: number): number {
  let hash = 0;
  for (let index = start; index < end; index++) {
    hash = (Math.imul(hash, 31) + upperCode(text.charCodeAt(index))) | 0;
  }
  return hash;
}

for (const [id, word] of LEXICON_WORDS.entries()) {
  let slot = slotOf(hashOf(word, 0, word.length));
  while (slots[slot] !== 0) slot = (slot + 1) & SLOT_MASK;
  slots[slot] = id + 1;
}

/**
 * The id of the word `text[start, end)` read in upper case, or NO_WORD. Only for words of
 * ASCII characters: other words are upper-cased by `idOfUpperWord`.
 */
export function idOfAsciiWord(text: string, start: number, end: number): number {
  const size = end - start;
  for (
    let slot = slotOf(hashOf(text, start, end));
    slots[slot] !== 0;
    slot = (slot + 1) & SLOT_MASK
  ) {
    const id = slots[slot] - 1;
    const word = LEXICON_WORDS[id];
    if (word.length !== size) continue;
    let index = 0;
    while (index < size && word.charCodeAt(index) === upperCode(text.charCodeAt(start + index))) {
      index++;
    }
    if (index === size) return id;
  }
  return NO_WORD;
}
