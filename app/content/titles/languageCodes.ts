/** Languages whose display names (in each supported locale) name a category's language. */
export const LANGUAGE_CODES: readonly string[] = (
  "af am ar az be bg bn bs ca cs cy da de el en es et eu fa fi fr ga gl gu ha he hi hr hu hy " +
  "id ig is it ja ka kk km kn ko ku ky lo lt lv mk ml mn mr ms mt my ne nl no pa pl ps pt ro " +
  "ru si sk sl so sq sr sv sw ta te th tl tr uk ur uz vi wo yo zh zu"
).split(" ");
