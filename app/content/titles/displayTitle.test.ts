import { describe, expect, it } from "vitest";
import { displayTitle, type TitleKind } from "./displayTitle";
import { episodeDisplayTitle } from "./episodeTitle";

describe("displayTitle", () => {
  it.each<[text: string, kind: TitleKind, shown: string]>([
    ["FR: Le Titre (2019) MULTI 1080p", "movie", "Le Titre"],
    ["MULTI 1080p", "movie", "MULTI"],
    ["[VOSTFR] Title 4K HDR", "movie", "Title"],
    // Provider codes at the start, case-sensitive, repeated.
    ["|NF| Title", "movie", "Title"],
    ["NETFLIX - Title", "series", "Title"],
    ["nf - Title", "movie", "nf - Title"],
    ["|NF| ES: Title", "movie", "Title"],
    ["AMZN: DSNP – Title", "series", "Title"],
    ["ARTE: Doc", "movie", "ARTE: Doc"],
    // Bracketed provider codes anywhere in films and series only.
    ["Title (AMZN) [DSNP] (2019)", "movie", "Title"],
    ["Title [NF] Part 2", "series", "Title Part 2"],
    // Opening and closing marks around the title stay with it.
    ["«Le Titre» (2019)", "movie", "«Le Titre»"],
    ["FR: ¿Quién Soy? 4K", "movie", "¿Quién Soy?"],
    ["'Salem's Lot' 2024 - 2024", "movie", "'Salem's Lot' 2024"],
    ["The Movie... VF", "movie", "The Movie..."],
    // Tags in the middle stay in films; live channels keep everything after the lead.
    ["Title (VF) Part 2 1080p", "movie", "Title (VF) Part 2"],
    ["FR: TF1 HD", "live", "TF1 HD"],
    ["[FR] TF1 (Paris) 4K", "live", "TF1 (Paris) 4K"],
    ["|NF| ABC", "live", "ABC"],
    // Nothing left to show: the text as it is.
    ["FR: (2019)", "movie", "FR: (2019)"],
    ["|NF|", "movie", "NF"],
    ["  ", "movie", ""],
  ])("%j as %s → %j", (text, kind, shown) => {
    expect(displayTitle(text, kind)).toBe(shown);
  });

  it("answers the same text again from its memo, per kind", () => {
    expect(displayTitle("FR: TF1 HD", "movie")).toBe("TF1");
    expect(displayTitle("FR: TF1 HD", "live")).toBe("TF1 HD");
  });
});

describe("episodeDisplayTitle", () => {
  it.each([
    ["Series · S1 E2 · Episode title", "Series · S1 E2 · Episode title"],
    ["FR: Série (2019) · S1 E2 · Série - S01E02 - Le départ", "Série · S1 E2 · Le départ"],
    ["Show · S2 E3 · Episode 3", "Show · S2 E3"],
    ["Show · S2 E3 · Folge 12", "Show · S2 E3"],
    ["Show · S2 E3 · Ep. 7", "Show · S2 E3"],
    ["Show · S2 E3", "Show · S2 E3"],
    ["Show · Show 1x05 Pilot", "Show · 1x05 · Pilot"],
    ["Show · s02 e05 - The Return", "Show · s02 e05 · The Return"],
    ["Show · The Return (1920x1080)", "Show · The Return (1920x1080)"],
    ["|NF| Show", "Show"],
  ])("%j → %j", (title, shown) => {
    expect(episodeDisplayTitle(title)).toBe(shown);
  });
});
