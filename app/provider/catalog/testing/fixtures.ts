// Small catalogs and an in-memory store for the catalog pipeline's tests.
import type { StoreFile } from "../../../host/store";
import type { Category, Movie } from "../../types";

export const filmCategories: Category[] = [
  { category_id: "1", category_name: "FR | FILMS" },
  { category_id: "2", category_name: "VOSTFR" },
];

/** Films in several versions of a few works, with the odd values portals send. */
export function sampleFilms(count = 7000): Record<string, unknown>[] {
  const titles = ["Le Voyage", "Nuit Bleue 4K", "Orbite HDR", "La Route (2019)", "Signal VOSTFR"];
  return Array.from({ length: count }, (_, index) => ({
    num: index + 1,
    name: `${titles[index % titles.length]} ${index % 3 === 0 ? "FHD" : ""}`.trim(),
    stream_id: 1_000_000 + index,
    category_id: index % 2 === 0 ? 1 : "2",
    year: index % 4 === 0 ? "2021" : undefined,
    tmdb: index % 10 === 0 ? 4242 : undefined,
    stream_icon: `http://portal.test/images/poster/${index}.svg`,
  }));
}

export function bodyChunks(value: unknown, pieces = 3): Uint8Array[] {
  const bytes = new TextEncoder().encode(JSON.stringify(value));
  const size = Math.ceil(bytes.length / pieces);
  const chunks: Uint8Array[] = [];
  for (let start = 0; start < bytes.length; start += size)
    chunks.push(bytes.slice(start, start + size));
  return chunks;
}

export type Movies = Movie[];

/** Store files kept in memory across opens, as the host keeps them on disk. */
export function memoryStores() {
  const files = new Map<string, Map<string, unknown>>();
  const saves: string[] = [];
  const open = async (name: string): Promise<StoreFile> => {
    const saved = files.get(name) ?? new Map<string, unknown>();
    const entries = new Map(saved);
    const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;
    return {
      name,
      damaged: null,
      get: async <T>(key: string) => (entries.has(key) ? copy(entries.get(key) as T) : undefined),
      set: async (key, value) => void entries.set(key, copy(value)),
      delete: async (key) => entries.delete(key),
      keys: async () => [...entries.keys()],
      length: async () => entries.size,
      clear: async () => entries.clear(),
      save: async () => {
        files.set(name, new Map(entries));
        saves.push(name);
      },
      close: async () => {},
    };
  };
  return { files, saves, open };
}
