import { describe, expect, it } from "vitest";
import { computeFilmGroups, computeSeriesGroups } from "../../content/grouping";
import type { Movie, Series } from "../types";
import { changeHash } from "./changeHash";
import { processRequest } from "./process";
import {
  RAW_PIECE_CHARS,
  SLICE_SIZE,
  UNREADABLE_COPY,
  type WorkRequest,
  type WorkerReply,
} from "./protocol";
import { bodyChunks, filmCategories, memoryStores, sampleFilms } from "./testing/fixtures";
import { unpackParcel } from "./unpack";
import { Pacer } from "./yieldNow";

function run(request: WorkRequest) {
  const replies: WorkerReply[] = [];
  processRequest(request, (reply) => replies.push(reply));
  const slices = replies.flatMap((reply) => ("part" in reply ? [reply.part] : []));
  const pieces = replies.flatMap((reply) => ("raw" in reply ? [reply.raw] : []));
  const last = replies[replies.length - 1];
  return { replies, slices, raw: pieces.length > 0 ? pieces.join("") : undefined, last };
}

function done(request: WorkRequest) {
  const outcome = run(request);
  if (!("ok" in outcome.last) || !outcome.last.ok) throw new Error(JSON.stringify(outcome.last));
  return { ...outcome, result: outcome.last.done };
}

const owner = { username: "bob", password: "hunter2" };
const noPause = async () => {};

function download(items: unknown, extra: Partial<WorkRequest> = {}): WorkRequest {
  return {
    from: "download",
    kind: "movies",
    categories: filmCategories,
    chunks: bodyChunks(items),
    owner,
    save: true,
    ...extra,
  } as WorkRequest;
}

describe("catalog processing", () => {
  it("cuts films into slices of 3000 and rebuilds the same version groups on unpacking", async () => {
    const films = sampleFilms(SLICE_SIZE + 200);
    const { slices, result } = done(download(films));
    expect(slices).toHaveLength(2);
    if (!result.changed) throw new Error("expected a change");

    let pauses = 0;
    const pause = async () => void pauses++;
    // A clock that stands still: only the item counts make steps.
    const unpacked = await unpackParcel(
      { ...result.head, slices },
      pause,
      new Pacer(pause, 8, () => 0),
    );
    if (unpacked.kind !== "movies" || !unpacked.groups) throw new Error("expected film groups");
    expect(unpacked.items).toHaveLength(films.length);
    expect(pauses).toBe(slices.length + 1); // after each slice, then every 3000 items

    const expected = computeFilmGroups(unpacked.items as Movie[], unpacked.categories);
    const describe = (groups: typeof expected) =>
      unpacked.items.map((item) => {
        const { tags, score, title, year, group } = groups.byItem.get(item)!;
        return [tags, score, title, year, group.key, group.versions.map((v) => v.index).join()];
      });
    expect(describe(unpacked.groups)).toEqual(describe(expected));
    expect([...unpacked.groups.byId.keys()]).toEqual([...expected.byId.keys()]);
  }, 30_000);

  it("rebuilds series groups and sends none for an empty series list", async () => {
    const series = Array.from({ length: 40 }, (_, i) => ({
      series_id: i + 1,
      name: i % 2 ? `Les Horizons ${i % 4 ? "VOSTFR" : "FR"}` : `Station ${i}`,
      tmdb: i % 2 ? 77 : undefined,
    }));
    const { slices, result } = done(download(series, { kind: "series", categories: [] }));
    if (!result.changed) throw new Error("expected a change");
    const unpacked = await unpackParcel({ ...result.head, slices }, noPause);
    if (unpacked.kind !== "series" || !unpacked.groups) throw new Error("expected series groups");
    const expected = computeSeriesGroups(unpacked.items as Series[], []);
    for (const [id, version] of expected.byId) {
      expect(unpacked.groups.byId.get(id)!.group.versions.map((v) => v.item.series_id)).toEqual(
        version.group.versions.map((v) => v.item.series_id),
      );
    }
    const empty = done(download([], { kind: "series", categories: [] })).result;
    expect(empty.changed && empty.head.groups).toBeNull();
  });

  it("saves a scrubbed copy but hands the unscrubbed items to the screen", async () => {
    const channels = [
      { stream_id: 1, name: "Un", direct_source: "http://h/live/bob/hunter2/1.ts" },
      { stream_id: 2, name: "Deux hunter2" },
    ];
    const { raw, slices, result } = done(
      download(channels, { kind: "live", accountInfo: null, categories: [] }),
    );
    expect(raw).not.toContain("bob/hunter2");
    expect(JSON.parse(raw!).items[1].name).toBe("Deux hunter2");
    expect(result.hash).toBe(changeHash(raw!));
    expect(JSON.parse(slices[0])[0].direct_source).toContain("hunter2");
  });

  // One of the two names puts the cut between the two halves of a "🎬".
  it.each([0, 1])(
    "sends a long copy in pieces that join to the hashed text (shift %i)",
    (shift) => {
      const name = "é".repeat(RAW_PIECE_CHARS - 200 + shift) + "🎬".repeat(200);
      const { replies, raw, result } = done(
        download([{ stream_id: 3, name }], { kind: "live", accountInfo: null, categories: [] }),
      );
      const pieces = replies.flatMap((reply) => ("raw" in reply ? [reply.raw] : []));
      expect(pieces).toHaveLength(2);
      for (const piece of pieces) expect(piece).not.toMatch(/^[\udc00-\udfff]|[\ud800-\udbff]$/);
      expect(JSON.parse(raw!).items[0].name).toBe(name);
      expect(result.hash).toBe(changeHash(raw!));
    },
    30_000, // megabytes of text: slow on a crowded machine
  );

  it("answers unchanged, with no slices and no copy, when the hash equals the one shown", () => {
    const films = sampleFilms(10);
    const first = done(download(films)).result;
    const again = run(download(films, { shown: first.hash }));
    expect(again.replies).toEqual([{ ok: true, done: { changed: false, hash: first.hash } }]);
  });

  it("says where the time went only when asked, each step once and in order", () => {
    const films = sampleFilms(10);
    const steps = (request: WorkRequest) => {
      const { result } = done({ ...request, timings: true } as WorkRequest);
      const timings = result.timings ?? [];
      expect(timings.map(([, at]) => at)).toEqual(
        timings.map(([, at]) => at).sort((a, b) => a - b),
      );
      return timings.map(([step]) => step);
    };
    expect(steps(download(films))).toEqual([
      "received",
      "decoded",
      "parsed",
      "repaired",
      "sliced",
      "scrubbed",
      "hashed",
      "raw posted",
      "posted slices",
      "grouped",
      "packed",
      "sort keys",
    ]);
    const raw = JSON.stringify({ kind: "movies", categories: filmCategories, items: films });
    expect(steps({ from: "saved", kind: "movies", raw })).toEqual([
      "received",
      "parsed",
      "repaired",
      "hashed",
      "sliced",
      "grouped",
      "packed",
      "sort keys",
    ]);
    expect(done(download(films)).result.timings).toBeUndefined();
  });

  it.each([
    ["not JSON", "<html>", "Réponse inattendue du serveur."],
    ["not a list", { error: "x" }, "Réponse inattendue du serveur."],
  ])("fails a download that is %s", (_, body, message) => {
    const chunks = typeof body === "string" ? [new TextEncoder().encode(body)] : bodyChunks(body);
    expect(run({ ...download([]), chunks } as WorkRequest).last).toEqual({
      ok: false,
      error: message,
    });
  });

  it("reads a saved copy back with the hash of its own text", async () => {
    const films = sampleFilms(20);
    const saved = done(download(films)).raw!;
    const { slices, result } = done({ from: "saved", kind: "movies", raw: saved });
    expect(result.hash).toBe(changeHash(saved));
    if (!result.changed) throw new Error("expected a parcel");
    const unpacked = await unpackParcel({ ...result.head, slices }, noPause);
    expect(unpacked.items.map((item) => item.name)).toEqual(films.map((film) => film.name));
  });

  it("posts a new copy to its upload after the parcel, and reads one back by address", async () => {
    const films = sampleFilms(20);
    const host = memoryStores();
    const upload = await host.newUpload();
    const replies: WorkerReply[] = [];
    await processRequest(
      download(films, { upload }),
      (reply) => replies.push(reply),
      host.fetchText,
    );
    const kinds = replies.map((reply) => Object.keys(reply)[0]);
    expect(kinds.slice(-2)).toEqual(["ok", "uploaded"]);
    expect(kinds).not.toContain("raw");
    expect(replies.at(-1)).toEqual({ uploaded: true });
    const posted = host.uploads.get(upload.token)!;
    expect(posted).toBe(done(download(films)).raw); // the very text the bridge path saves

    const url = `data:text/plain;charset=utf-8,${encodeURIComponent(posted)}`;
    const read: WorkerReply[] = [];
    await processRequest({ from: "saved", kind: "movies", url }, (reply) => read.push(reply));
    expect(read.at(-1)).toMatchObject({ ok: true, done: { hash: changeHash(posted) } });

    // A used upload is refused: the catalog is still shown, only the copy is not taken.
    const again: WorkerReply[] = [];
    await processRequest(download(films, { upload }), (reply) => again.push(reply), host.fetchText);
    expect(again.at(-1)).toEqual({ uploaded: false });
    expect(again.at(-2)).toMatchObject({ ok: true });
  });

  it("refuses a saved copy whose address no longer answers", async () => {
    const replies: WorkerReply[] = [];
    const gone = (async () => new Response("No such text", { status: 404 })) as typeof fetch;
    await processRequest(
      { from: "saved", kind: "movies", url: "ondeo://app/__store/x" },
      (reply) => replies.push(reply),
      gone,
    );
    expect(replies).toEqual([{ ok: false, error: UNREADABLE_COPY }]);
  });

  it.each([
    ["not JSON", "{"],
    ["another kind", JSON.stringify({ kind: "live", categories: [], items: [] })],
    ["categories missing", JSON.stringify({ kind: "movies", items: [] })],
    ["items not a list", JSON.stringify({ kind: "movies", categories: [], items: {} })],
    ["a list", "[]"],
  ])("refuses a saved copy that is %s", (_, raw) => {
    expect(run({ from: "saved", kind: "movies", raw }).last).toEqual({
      ok: false,
      error: UNREADABLE_COPY,
    });
  });
});
