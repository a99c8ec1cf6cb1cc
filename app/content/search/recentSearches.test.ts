import { afterEach, describe, expect, it } from "vitest";
import { storeOpener, type StoreFile } from "../../host/store";
import { RecentSearches, SEARCH_FILE, validRecent, withRecent } from "./recentSearches";

/** A browser-fallback store with its own local storage, as outside the host. */
function memoryStorage() {
  const entries = new Map<string, string>();
  return {
    entries,
    getItem: (key: string) => entries.get(key) ?? null,
    setItem: (key: string, value: string) => void entries.set(key, value),
    removeItem: (key: string) => void entries.delete(key),
  };
}

const inUse: RecentSearches[] = [];
afterEach(async () => {
  await Promise.all(inUse.splice(0).map((recent) => recent.close()));
});

function recentWith(storage = memoryStorage(), opened: string[] = []) {
  const open = storeOpener({ bridge: null, storage });
  const recent = new RecentSearches(async (name, options) => {
    opened.push(name);
    return open(name, options);
  });
  inUse.push(recent);
  return { recent, storage, opened };
}

const saved = (storage: ReturnType<typeof memoryStorage>) =>
  JSON.parse(storage.entries.get("ondeo-search") ?? "null") as unknown;

describe("recent searches", () => {
  it("keeps one entry per normalised query, newest first, at most ten", () => {
    let list: string[] = [];
    for (const query of [
      "amélie",
      "Amelie",
      "matrix",
      ...Array.from({ length: 10 }, (_, i) => `q${i}`),
    ])
      list = withRecent(list, query);
    expect(list).toHaveLength(10);
    expect(list[0]).toBe("q9");
    expect(list).not.toContain("amélie");
    expect(withRecent(["Amélie", "x y"], "AMELIE")).toEqual(["AMELIE", "x y"]);
  });

  it("records cleaned queries that count, per viewer, and writes the file in order", async () => {
    const { recent, storage, opened } = recentWith();
    await recent.record("main", "  le   seigneur  ");
    await recent.record("main", "a");
    await recent.record("kid", "x".repeat(80));
    await recent.record("main", "Le Seigneur");
    expect(recent.list("main")).toEqual(["Le Seigneur"]);
    expect(recent.list("kid")).toEqual(["x".repeat(60)]);
    expect(saved(storage)).toEqual({ main: ["Le Seigneur"], kid: ["x".repeat(60)] });
    expect(opened).toEqual([SEARCH_FILE]);
  });

  it("merges queries recorded before the file was read in front of the saved ones", async () => {
    const storage = memoryStorage();
    storage.setItem("ondeo-search", JSON.stringify({ main: ["old one", "shared"], gone: 5 }));
    const { recent } = recentWith(storage);
    const recording = recent.record("main", "shared");
    expect(recent.list("main")).toEqual(["shared"]);
    await recording;
    expect(recent.list("main")).toEqual(["shared", "old one"]);
    expect(saved(storage)).toEqual({ main: ["shared", "old one"] });
  });

  it("clears one viewer, drops removed viewers and clears everyone", async () => {
    const { recent, storage } = recentWith();
    await recent.record("a", "first");
    await recent.record("b", "second");
    await recent.record("c", "third");
    await recent.clear("a");
    await recent.keepViewers(["b"]);
    expect(saved(storage)).toEqual({ b: ["second"] });
    await recent.clear();
    expect(saved(storage)).toEqual({});
  });

  it("keeps searches in memory when the file cannot be opened", async () => {
    const recent = new RecentSearches(async (): Promise<StoreFile> => {
      throw new Error("no store");
    });
    await recent.record("main", "matrix");
    expect(recent.list("main")).toEqual(["matrix"]);
  });

  it("drops invalid members when reading", () => {
    expect(
      validRecent({
        main: ["ok query", 3, "a", "OK QUERY", ""],
        ["v".repeat(101)]: ["long id"],
        x: "no",
      }),
    ).toEqual({ main: ["ok query"] });
    expect(validRecent([])).toEqual({});
  });
});
