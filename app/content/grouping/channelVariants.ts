// Live channels offered in several qualities ('TF1 HD', 'TF1 FHD', 'TF1 4K') form one variant
// group per category family and base name; the list shows one row per group.
import type { Category, LiveStream } from "../../provider/types";
import {
  categoryFamily,
  categoryNameWithoutQuality,
  channelNameAnalysis,
  displayTitle,
} from "../titles";
import { memoPerList } from "./listMemo";

export interface ChannelRow {
  /** The variant shown for browsing (full HD first, UHD last). */
  channel: LiveStream;
  key: string;
  /** Channels in the variant group; the row shows "{n} qualités" when above 1. */
  count: number;
  /** The analysed base name for a group, else the channel's display title. */
  name: string;
  /** Set when the variants come from several categories: the category without quality words. */
  categoryName?: string;
}

export interface ChannelVariants {
  keyOf: Map<LiveStream, string>;
  /** Each variant key to its channels, best quality first (UHD first, SD last). */
  groups: Map<string, LiveStream[]>;
  rows: ChannelRow[];
}

/** Position of a quality when playing (UHD first) and when browsing (full HD first). */
const PLAY_ORDER = [3, 4, 2, 1, 0];
const BROWSE_ORDER = [2, 3, 1, 0, 4];

function qualityOrder(channel: LiveStream, order: readonly number[]): number {
  const analysis = channelNameAnalysis(String(channel.name ?? ""));
  return order[analysis.quality] * 2 + (analysis.extras.length ? 1 : 0);
}

function computeVariants(
  list: readonly LiveStream[],
  categories: readonly Category[],
): ChannelVariants {
  const names = new Map<string, string>();
  for (const category of categories)
    names.set(String(category.category_id), String(category.category_name ?? ""));
  const families = new Map<string, string>();
  const familyOf = (categoryId: string) => {
    let family = families.get(categoryId);
    if (family === undefined) {
      family = categoryFamily(names.get(categoryId), categoryId);
      families.set(categoryId, family);
    }
    return family;
  };
  const keyOf = new Map<LiveStream, string>();
  const groups = new Map<string, LiveStream[]>();
  for (const channel of list) {
    const categoryId = channel.category_id == null ? "" : String(channel.category_id);
    const key = familyOf(categoryId) + "\0" + channelNameAnalysis(String(channel.name ?? "")).key;
    keyOf.set(channel, key);
    const group = groups.get(key);
    if (group) group.push(channel);
    else groups.set(key, [channel]);
  }
  const rows: ChannelRow[] = [];
  for (const [key, group] of groups) {
    if (group.length === 1) {
      rows.push({
        channel: group[0],
        key,
        count: 1,
        name: displayTitle(String(group[0].name ?? ""), "live"),
      });
      continue;
    }
    let shown = group[0];
    for (const channel of group) {
      if (qualityOrder(channel, BROWSE_ORDER) < qualityOrder(shown, BROWSE_ORDER)) shown = channel;
    }
    group.sort((a, b) => qualityOrder(a, PLAY_ORDER) - qualityOrder(b, PLAY_ORDER));
    const row: ChannelRow = {
      channel: shown,
      key,
      count: group.length,
      name: channelNameAnalysis(String(shown.name ?? "")).base,
    };
    const categoryIds = new Set(group.map((channel) => String(channel.category_id ?? "")));
    const shownName = names.get(String(shown.category_id ?? ""));
    if (categoryIds.size > 1 && shownName !== undefined)
      row.categoryName = categoryNameWithoutQuality(shownName);
    rows.push(row);
  }
  return { keyOf, groups, rows };
}

/** The variant groups and rows of a channel list, memoised per list while the categories stay. */
export const channelVariants = memoPerList(computeVariants);

/** One row per variant group, or one per channel while quality grouping is off. */
export function channelRows(
  variants: ChannelVariants,
  list: readonly LiveStream[],
  grouping: boolean,
) {
  if (grouping) return variants.rows;
  return list.map((channel): ChannelRow => ({
    channel,
    key: variants.keyOf.get(channel) ?? "",
    count: 1,
    name: displayTitle(String(channel.name ?? ""), "live"),
  }));
}

/** All channels of the channel's variant group, best first (the channel alone when unknown). */
export function variantsOfChannel(variants: ChannelVariants, channel: LiveStream): LiveStream[] {
  const key = variants.keyOf.get(channel);
  return (key !== undefined && variants.groups.get(key)) || [channel];
}

/** The next variant after the channel in its group, used to step down after repeated failures. */
export function nextLowerQuality(
  variants: ChannelVariants,
  channel: LiveStream,
): LiveStream | undefined {
  const group = variantsOfChannel(variants, channel);
  const at = group.indexOf(channel);
  return at >= 0 ? group[at + 1] : undefined;
}

/** Variant chosen per key for this run of the program (stream id). */
const chosenVariants = new Map<string, number>();

/** Remembers the variant picked from the quality menu or stepped down to. */
export function rememberVariant(variants: ChannelVariants, channel: LiveStream): void {
  const key = variants.keyOf.get(channel);
  if (key !== undefined) chosenVariants.set(key, channel.stream_id);
}

/** The channel that playing a row starts: the remembered variant while it is still offered. */
export function rowChannel(
  variants: ChannelVariants,
  row: ChannelRow,
  grouping: boolean,
): LiveStream {
  if (!grouping) return row.channel;
  const chosen = chosenVariants.get(row.key);
  if (chosen === undefined) return row.channel;
  return (
    variants.groups.get(row.key)?.find((channel) => channel.stream_id === chosen) ?? row.channel
  );
}

/** Forgets the variants picked during this run (tests). */
export function forgetChosenVariants(): void {
  chosenVariants.clear();
}
