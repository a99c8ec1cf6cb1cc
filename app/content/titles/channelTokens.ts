import { CHANNEL_TWO_WORD_FORMS } from "./channelWords";

/** A word of a channel or live category name and the form it is compared in. */
export interface ChannelWord {
  start: number;
  end: number;
  /** Upper-case, compatibility-composed form; empty when the word cannot be a quality or codec word. */
  tag: string;
}

const WORD = /[\p{L}\p{M}\p{Nd}+]+/gu;
const PRINTABLE_ASCII = /^[\x20-\x7e]*$/;
const HAS_DIGIT = /[0-9]/;
const MAX_TAG_LENGTH = 6;

function tagForm(word: string): string {
  const composed = PRINTABLE_ASCII.test(word) ? word : word.normalize("NFKC");
  const upper = composed.toUpperCase();
  if (upper.length > MAX_TAG_LENGTH) return "";
  // 'hd' and 'Sd' in a name are words, not tags; full-width 'ＨＤ' and '4k' are tags.
  if (upper.length <= 2 && composed === word && word !== upper && !HAS_DIGIT.test(word)) return "";
  return upper;
}

/** Nothing, one space, "." or "-" between two words ('Full HD', 'H.265', '50-FPS'). */
function isShortJoin(text: string, from: number, to: number): boolean {
  return to === from || (to === from + 1 && " .-".includes(text[from]));
}

/** Words are runs of letters, digits and "+"; two-word forms ('Full HD', 'H.265') become one. */
export function channelWords(name: string): ChannelWord[] {
  const words: ChannelWord[] = [];
  for (const match of name.matchAll(WORD)) {
    const start = match.index;
    const end = start + match[0].length;
    const tag = tagForm(match[0]);
    const previous = words[words.length - 1];
    if (tag && previous?.tag && isShortJoin(name, previous.end, start)) {
      const merged = CHANNEL_TWO_WORD_FORMS.get(previous.tag)?.get(tag);
      if (merged) {
        previous.tag = merged;
        previous.end = end;
        continue;
      }
    }
    words.push({ start, end, tag });
  }
  return words;
}
