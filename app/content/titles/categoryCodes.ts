/** Two-letter codes at the start of a category name that describe the offer, not its language. */
export const NON_COUNTRY_TWO_LETTER_CODES: ReadonlySet<string> = new Set(
  "HD SD VF VO DV TV XX".split(" "),
);

/** Three-letter language and country codes removed from the start of shown category names. */
export const LANGUAGE_THREE_LETTER_CODES: ReadonlySet<string> = new Set(
  (
    "FRA ENG GER DEU ITA ESP SPA POR ARA TUR NLD POL RUS SWE NOR DAN FIN GRE ALB ROU BUL HUN " +
    "CZE SRB HRV BEL SUI AUT USA CAN BRA IND"
  ).split(" "),
);
