import { describe, expect, it } from "vitest";
import type { Category, Movie } from "../../provider/types";
import { computeFilmGroups } from "./buildGroups";
import { chooseVersion, seriesFollowRank, type ChoiceContext } from "./chooseVersion";
import { languageRank } from "./languageRank";
import type { Version } from "./types";

const categories: Category[] = [
  { category_id: "vf", category_name: "FILMS VF" },
  { category_id: "4k", category_name: "4K MULTI" },
  { category_id: "st", category_name: "FILMS VOSTFR" },
];
const vf: Movie = { name: "Le Titre (2019)", stream_id: 1, year: 2019, category_id: "vf" };
const uhd: Movie = { name: "Le Titre 2019 4K MULTI", stream_id: 2, year: 2019, category_id: "4k" };
const vostfr: Movie = { name: "Le Titre", stream_id: 3, year: 2019, category_id: "st" };
const versions = computeFilmGroups([vf, uhd, vostfr], categories).byItem.get(vf)!.group.versions;

function context(change: Partial<ChoiceContext<Movie>> = {}): ChoiceContext<Movie> {
  return { idOf: (movie) => movie.stream_id, playedAt: () => undefined, audio: "fr", ...change };
}
const chosen = (change: Partial<ChoiceContext<Movie>>) =>
  chooseVersion(versions, context(change))?.item.stream_id;

describe("choosing a version", () => {
  it("orders the group by score", () => {
    expect(versions.map((version) => version.item.stream_id)).toEqual([2, 1, 3]);
  });

  it.each<[string, Partial<ChoiceContext<Movie>>, number]>([
    ["language preference fr", {}, 1],
    ["language preference orig", { audio: "orig" }, 3],
    ["language preference of another language", { audio: "es" }, 2],
    ["the version played last", { playedAt: (m) => ({ 2: 50, 3: 80 })[m.stream_id] }, 3],
    [
      "a pick made after the last play",
      {
        playedAt: (m) => (m.stream_id === 3 ? 100 : undefined),
        remembered: { id: 1, tags: "0.fr", at: 200 },
      },
      1,
    ],
    [
      "a play made after the pick",
      {
        playedAt: (m) => (m.stream_id === 3 ? 300 : undefined),
        remembered: { id: 1, tags: "0.fr", at: 200 },
      },
      3,
    ],
    [
      "a remembered choice by tags when its id is gone",
      {
        remembered: { id: 99, tags: "0.vostfr", at: 5 },
      },
      3,
    ],
    ["the own versions of the list", { own: (m) => m.stream_id !== 1 }, 2],
    ["all versions when no own version matches", { own: () => false }, 1],
    ["the followed series", { followRank: (m) => (m.stream_id === 3 ? 4 : undefined) }, 3],
  ])("picks %s", (_, change, expected) => {
    expect(chosen(change)).toBe(expected);
  });

  it("answers a lone version directly", () => {
    expect(chooseVersion(versions.slice(0, 1), context())).toBe(versions[0]);
    expect(chooseVersion([] as Version<Movie>[], context())).toBeUndefined();
  });

  it("ranks followed series: news by history place, then the rest of the history", () => {
    const news = new Set([30, 40]);
    const rank = seriesFollowRank([10, 30, 20], (id) => news.has(id));
    expect([30, 40, 10, 20, 50].map((id) => rank({ series_id: id }))).toEqual([
      1,
      4,
      5,
      7,
      undefined,
    ]);
  });
});

describe("language rank", () => {
  it.each([
    ["orig", ["vo", "vostfr", "multi", undefined, "fr"]],
    ["fr", ["fr", "multi", undefined, "vostfr", "vo", "de"]],
    ["de", ["de", "multi", undefined, "vo", "vostfr", "fr"]],
    ["es", ["multi", undefined, "vo", "vostfr", "en"]],
  ] as const)("orders languages for %s", (audio, order) => {
    const ranks = order.map((language) => languageRank(language, audio));
    expect(ranks).toEqual([...ranks].sort((a, b) => a - b));
    expect(new Set(ranks).size).toBe(ranks.length);
  });
});
