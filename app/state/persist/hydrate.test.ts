import { describe, expect, it } from "vitest";
import { createAppStore } from "../createAppStore";
import { hydrate } from "./hydrate";
import type { StateFile } from "./stateFile";
import { createPersistenceStatus } from "./status";

/** A state file in memory whose reads and writes can be made to fail or to wait. */
class MemoryStateFile implements StateFile {
  writes: string[] = [];
  failWrites = false;
  failRead = false;
  pending: (() => void)[] = [];
  holdWrites = false;
  constructor(
    public value: unknown,
    public readonly damaged = false,
  ) {}
  async readState() {
    if (this.failRead) throw new Error("unreadable");
    return this.value;
  }
  async writeState(text: string) {
    if (this.holdWrites) await new Promise<void>((resolve) => this.pending.push(resolve));
    if (this.failWrites) throw new Error("disk full");
    this.writes.push(text);
    this.value = text;
  }
}

async function start(file: MemoryStateFile | null) {
  const store = createAppStore();
  const status = createPersistenceStatus();
  await hydrate(store, async () => file, status);
  return { store, status };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("hydration", () => {
  it("outside the native host is hydrated at once and saves nothing", async () => {
    const { store, status } = await start(null);
    store.getState().toggleFavorite(1);
    expect(status.getState()).toEqual({ hydrated: true, storageError: false });
  });

  it.each([
    ["version 2", new MemoryStateFile(JSON.stringify({ version: 2, favorites: [1] }))],
    ["text that is not JSON", new MemoryStateFile("{oops")],
    ["an unreadable file", Object.assign(new MemoryStateFile(undefined), { failRead: true })],
    ["a file the host found damaged", new MemoryStateFile(undefined, true)],
  ])("with %s shows the banner, applies nothing and never writes", async (_label, file) => {
    const before = file.value;
    const { store, status } = await start(file);
    expect(status.getState()).toEqual({ hydrated: true, storageError: true });
    expect(store.getState().favorites).toEqual([]);
    store.getState().toggleFavorite(5);
    await settle();
    expect(file.writes).toEqual([]);
    expect(file.value).toBe(before);
  });

  it("restores a saved document and writes nothing until a saved field changes", async () => {
    const file = new MemoryStateFile(JSON.stringify({ favorites: [7], locale: "de" }));
    const { store } = await start(file);
    expect(store.getState().favorites).toEqual([7]);
    store.getState().setSelectedCategoryId("1");
    store.getState().playStream({ name: "A", stream_id: 1 }, "http://a");
    store.getState().setView("live");
    await settle();
    expect(file.writes).toEqual([]);
    store.getState().toggleFavorite(8);
    await settle();
    expect(file.writes).toHaveLength(1);
    expect(JSON.parse(file.writes[0]).favorites).toEqual([7, 8]);
  });

  it("does not write an unchanged text", async () => {
    const file = new MemoryStateFile(undefined);
    const { store } = await start(file);
    store.getState().toggleFavorite(1);
    await settle();
    store.getState().setFavorites([1]);
    await settle();
    expect(file.writes).toHaveLength(1);
  });

  it("writes the changes of one task once", async () => {
    const file = new MemoryStateFile(undefined);
    const { store } = await start(file);
    store.getState().saveViewer({ id: "n-b", name: "B", color: 1, kids: false, at: 1 });
    store.getState().switchViewer("n-b");
    await settle();
    expect(file.writes).toHaveLength(1);
    expect(JSON.parse(file.writes[0]).activeViewerId).toBe("n-b");
  });

  it("writes one at a time in the order of the changes, skipping texts already outdated", async () => {
    const file = new MemoryStateFile(undefined);
    const { store } = await start(file);
    file.holdWrites = true;
    store.getState().toggleFavorite(1);
    await settle();
    store.getState().toggleFavorite(2);
    store.getState().toggleFavorite(3);
    await settle();
    expect(file.pending).toHaveLength(1);
    file.pending.shift()?.();
    await settle();
    file.pending.shift()?.();
    await settle();
    expect(file.writes.map((text) => JSON.parse(text).favorites)).toEqual([[1], [1, 2, 3]]);
  });

  it("a failed write shows the banner, the next change writes again and clears it", async () => {
    const file = new MemoryStateFile(undefined);
    const { store, status } = await start(file);
    file.failWrites = true;
    store.getState().toggleFavorite(1);
    await settle();
    expect(status.getState().storageError).toBe(true);
    file.failWrites = false;
    store.getState().setFavorites([1]);
    await settle();
    expect(status.getState().storageError).toBe(false);
    expect(JSON.parse(file.writes[0])).toMatchObject({ favorites: [1] });
  });

  it("saves an imported playlist's channels only while the source is the playlist", async () => {
    const file = new MemoryStateFile(undefined);
    const { store } = await start(file);
    store.getState().setLiveStreams([{ name: "A", stream_id: 1 }]);
    await settle();
    expect(file.writes).toHaveLength(0);
    store
      .getState()
      .importPlaylist(
        [{ name: "A", stream_id: 1, direct_source: "http://a", stream_type: "live" }],
        [],
      );
    await settle();
    expect(JSON.parse(file.writes.at(-1) ?? "{}").playlist.streams).toHaveLength(1);
  });
});
