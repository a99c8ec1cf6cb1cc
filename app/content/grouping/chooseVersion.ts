// Which version of a work a card opens or plays: the one being watched, the one picked, the
// series being followed, else the best language among the versions of the list.
import type { VersionChoice } from "../../state/records";
import { tagsText } from "../titles";
import { languageRank } from "./languageRank";
import type { Version } from "./types";

export interface ChoiceContext<T> {
  idOf(item: T): number;
  /** The versions that appear in the list the user came from. */
  own?(item: T): boolean;
  /** When the viewer last played the item (its resume position's `at`), if ever. */
  playedAt(item: T): number | undefined;
  remembered?: VersionChoice;
  /** Series: smaller ranks are followed more closely; undefined when not followed. */
  followRank?(item: T): number | undefined;
  /** The audio setting (see `audioSetting`). */
  audio: string;
}

function startedVersion<T>(versions: readonly Version<T>[], context: ChoiceContext<T>) {
  let started: Version<T> | undefined;
  let latest = -Infinity;
  for (const version of versions) {
    const at = context.playedAt(version.item);
    if (at !== undefined && at > latest) {
      latest = at;
      started = version;
    }
  }
  return started && { version: started, at: latest };
}

function rememberedVersion<T>(
  versions: readonly Version<T>[],
  context: ChoiceContext<T>,
): Version<T> | undefined {
  const choice = context.remembered;
  if (!choice) return undefined;
  return (
    versions.find((version) => context.idOf(version.item) === choice.id) ??
    versions.find((version) => tagsText(version.tags) === choice.tags)
  );
}

function bestBy<T>(
  versions: readonly Version<T>[],
  rank: (version: Version<T>) => number | undefined,
) {
  let best: Version<T> | undefined;
  let bestRank = Infinity;
  for (const version of versions) {
    const value = rank(version);
    if (value !== undefined && value < bestRank) {
      bestRank = value;
      best = version;
    }
  }
  return best;
}

/** The version to open or play among a group's versions (score order). */
export function chooseVersion<T>(
  versions: readonly Version<T>[],
  context: ChoiceContext<T>,
): Version<T> | undefined {
  if (versions.length < 2) return versions[0];
  const started = startedVersion(versions, context);
  const remembered = rememberedVersion(versions, context);
  if (started && !(remembered && context.remembered!.at > started.at)) return started.version;
  if (remembered) return remembered;
  const followRank = context.followRank;
  const followed = followRank && bestBy(versions, (version) => followRank(version.item));
  if (followed) return followed;
  const own = context.own;
  const owned = own ? versions.filter((version) => own(version.item)) : [];
  const candidates = owned.length ? owned : versions;
  return bestBy(candidates, (version) => languageRank(version.tags.language, context.audio));
}

/**
 * The follow rank of series for `chooseVersion`: series with new episodes by their place in
 * the history (after it when absent), then the rest of the history; others are not ranked.
 */
export function seriesFollowRank(
  history: readonly number[],
  hasNews: (seriesId: number) => boolean,
): (series: { series_id: number }) => number | undefined {
  const position = new Map<number, number>();
  history.forEach((id, index) => {
    if (!position.has(id)) position.set(id, index);
  });
  return ({ series_id: id }) => {
    const place = position.get(id);
    if (hasNews(id)) return place ?? history.length + 1;
    return place === undefined ? undefined : history.length + 2 + place;
  };
}
