/** Upper-case codes in category names that are about the offer, never a country or language. */
export const NON_LANGUAGE_TAGS: ReadonlySet<string> = new Set(
  (
    "4K UHD FHD HD SD HDR VIP NEW TOP PPV VOD TV XXX ADULT MULTI VO SUB DOC KID KIDS BOX LIVE " +
    "ALL OTT EPG"
  ).split(" "),
);
