// Flags of the words of a scanned title.

/** Consumed as a tag or a year. */
export const USED = 1;
/** Two words read as one ('Full HD'): the word's text is its upper form. */
export const MERGED = 2;
/** Written exactly in upper case (no lower-case letter, ASCII only). */
export const OWN_UPPER = 4;
export const HAS_DIGIT = 8;
export const NON_ASCII = 16;
