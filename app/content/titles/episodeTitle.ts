import { displayTitle } from "./displayTitle";

const PART_SEPARATOR = " · ";
/** 'S1 E2' at the start of the episode part, as the player writes it. */
const LEADING_EPISODE_MARK = /^S\d+ E\d+(?= · |$)/;
const SEASON_EPISODE = "(?<![0-9])(?:s\\d{1,2}\\s*[ex]\\d{1,3}|\\d{1,2}[×x]\\d{1,3})(?![0-9])";
const FIRST_SEASON_EPISODE = new RegExp(SEASON_EPISODE, "i");
const EVERY_SEASON_EPISODE = new RegExp(SEASON_EPISODE, "gi");
const EDGE_PUNCTUATION = /^[\s\-–—:·|.,]+|[\s\-–—:·|.,]+$/g;
const NUMBER_ONLY_TITLE = /^(?:épisode|episode|ep\.?|folge|episodio)\s*\d{1,3}$/i;

/**
 * Cleans a player or history title such as 'FR: Série · S1 E2 · Série - S01E02 - Le départ'
 * into 'Série · S1 E2 · Le départ': provider tags, repeated series names and episode numbers
 * written into the episode title go; a title that only says "Episode 2" is dropped.
 */
export function episodeDisplayTitle(title: string): string {
  const cut = title.indexOf(PART_SEPARATOR);
  const seriesPart = cut < 0 ? title : title.slice(0, cut);
  const rest = cut < 0 ? "" : title.slice(cut + PART_SEPARATOR.length);
  const seriesTitle = displayTitle(seriesPart, "series");

  const leading = LEADING_EPISODE_MARK.exec(rest)?.[0];
  const mark = leading ?? FIRST_SEASON_EPISODE.exec(rest)?.[0] ?? "";
  let own = leading === undefined ? rest : rest.slice(leading.length + PART_SEPARATOR.length);

  if (own) {
    own = displayTitle(own, "series");
    if (seriesTitle && own.toLowerCase().startsWith(seriesTitle.toLowerCase())) {
      own = own.slice(seriesTitle.length);
    }
    own = own
      .replace(EVERY_SEASON_EPISODE, " ")
      .replace(/\s{2,}/g, " ")
      .replace(EDGE_PUNCTUATION, "");
    if (NUMBER_ONLY_TITLE.test(own)) own = "";
  }
  return [seriesTitle, mark, own].filter((part) => part !== "").join(PART_SEPARATOR);
}
