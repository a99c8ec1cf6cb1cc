/**
 * Codes of streaming services and language codes that providers put before titles
 * ('|NF| Title', 'NETFLIX - Title', 'ES: Title'). Matched case-sensitively: 'nf - Title' is a title.
 */
export const PROVIDER_PREFIX_CODES: readonly string[] =
  "NF NFX NETFLIX AMZ AMZN DSNP HMAX ATVP AR ARA ES ESP LAT PT TR NL PL".split(" ");
