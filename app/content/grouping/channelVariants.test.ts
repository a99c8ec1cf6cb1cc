import { beforeEach, describe, expect, it } from "vitest";
import type { Category, LiveStream } from "../../provider/types";
import {
  channelRows,
  channelVariants,
  forgetChosenVariants,
  nextLowerQuality,
  rememberVariant,
  rowChannel,
  variantsOfChannel,
} from "./channelVariants";

const categories: Category[] = [
  { category_id: "1", category_name: "FRANCE HD" },
  { category_id: "2", category_name: "FRANCE FHD" },
  { category_id: "3", category_name: "SPORT" },
];
const channel = (stream_id: number, name: string, category_id: string): LiveStream => ({
  stream_id,
  name,
  category_id,
});
const hd = channel(1, "TF1 HD", "1");
const sport = channel(2, "Sport 1", "3");
const fhd = channel(3, "TF1 FHD", "2");
const sd = channel(4, "TF1 SD", "1");
const uhd = channel(5, "TF1 4K HEVC", "2");
const uhdPlain = channel(6, "TF1 4K", "1");
const list = [hd, sport, fhd, sd, uhd, uhdPlain];

beforeEach(forgetChosenVariants);

describe("channel quality variants", () => {
  it("makes one row per variant group at its first place, showing full HD", () => {
    const variants = channelVariants(list, categories);
    const rows = channelRows(variants, list, true);
    expect(rows.map((row) => [row.channel.stream_id, row.count, row.name])).toEqual([
      [3, 5, "TF1"],
      [2, 1, "Sport 1"],
    ]);
    expect(rows[0].categoryName).toBe("FRANCE");
    expect(rows[1].categoryName).toBeUndefined();
    expect(channelRows(variants, list, false)).toHaveLength(6);
  });

  it("orders variants UHD first, extras after, SD last, and steps down in that order", () => {
    const variants = channelVariants(list, categories);
    expect(variantsOfChannel(variants, hd).map((c) => c.stream_id)).toEqual([6, 5, 3, 1, 4]);
    expect(nextLowerQuality(variants, fhd)).toBe(hd);
    expect(nextLowerQuality(variants, sd)).toBeUndefined();
    expect(variantsOfChannel(variants, sport)).toEqual([sport]);
  });

  it("plays the remembered variant while it is offered and grouping is on", () => {
    const variants = channelVariants(list, categories);
    const row = variants.rows[0];
    rememberVariant(variants, uhd);
    expect(rowChannel(variants, row, true)).toBe(uhd);
    expect(rowChannel(variants, row, false)).toBe(fhd);
    const without = channelVariants([hd, fhd], categories);
    expect(rowChannel(without, without.rows[0], true)).toBe(fhd);
  });

  it("keeps channels of different category families apart; unknown categories stay alone", () => {
    const other = channel(7, "TF1 HD", "3");
    const stray = channel(8, "TF1 FHD", "99");
    const rows = channelVariants([hd, other, stray], categories).rows;
    expect(rows.map((row) => row.count)).toEqual([1, 1, 1]);
  });
});
