/**
 * The saved catalog's text around the bridge, in the real window: a text posted to an upload
 * address and moved into an entry, read back once from a read address, and the addresses'
 * rules (single use, right method only, UTF-8 only, gone with their store).
 */
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { OndeoApp } from "./harness/app";

const noOptions = { autoSave: false, defaults: {} };

/** Sends `body` (text, or bytes given as a list of numbers) to `url` from the page. */
const FETCH_SCRIPT = `
const [url, method, body, done] = arguments;
const init = { method };
if (body !== null) init.body = typeof body === "string" ? body : new Uint8Array(body);
fetch(url, init)
  .then(async (response) => done({ status: response.status, text: await response.text() }))
  .catch((error) => done({ status: 0, text: String(error) }));`;

/**
 * In a worker, as the catalog worker moves texts: posts `text` gzip-compressed to the upload
 * address, then reads the read address (given once the host set the entry) gzip-compressed.
 */
const WORKER_SCRIPT = `
const [uploadUrl, text, done] = arguments;
const source = \`
onmessage = async ({ data }) => {
  try {
    if (data.upload) {
      const body = await new Response(
        new Blob([data.text]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer();
      const posted = await fetch(data.upload + "?gzip", { method: "POST", body });
      postMessage({ posted: posted.status, sent: body.byteLength });
    } else {
      const response = await fetch(data.read + "?gzip");
      const read = await new Response(
        response.body.pipeThrough(new DecompressionStream("gzip"))).text();
      postMessage({ status: response.status, read });
    }
  } catch (error) {
    postMessage({ error: String(error) });
  }
};\`;
try {
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
  window.__textWorker = worker;
  worker.onmessage = ({ data }) => done(data);
  worker.onerror = (event) => done({ error: String(event.message) });
  worker.postMessage({ upload: uploadUrl, text });
} catch (error) {
  done({ error: String(error) });
}`;

const WORKER_READ_SCRIPT = `
const [readUrl, done] = arguments;
window.__textWorker.onmessage = ({ data }) => { window.__textWorker.terminate(); done(data); };
window.__textWorker.postMessage({ read: readUrl });`;

describe("large store texts through their own addresses", () => {
  let app: OndeoApp;
  beforeAll(async () => {
    app = await OndeoApp.start();
  });
  afterAll(async () => {
    await app?.close();
  });

  async function ok<T>(command: string, args: unknown = {}): Promise<T> {
    const result = await app.invoke<T>(command, args);
    if (!result.ok) throw new Error(`${command}: ${result.error}`);
    return result.value;
  }
  const send = (url: string, method: string, body: string | number[] | null = null) =>
    app.executeAsync<{ status: number; text: string }>(FETCH_SCRIPT, url, method, body);
  const file = (name: string) => readFileSync(join(app.dataHome, "ch.mirsel.ondeo", name), "utf8");

  it("moves a posted text into an entry: the same file as a whole-value set", async () => {
    const data = JSON.stringify({ kind: "movies", items: [{ name: 'Amélie "2001"\n🎬' }] });
    const fields = { version: 1, owner: "ab12", savedAt: 1765700000000 };
    const plain = await ok<number>("store.load", { path: "text-plain.json", options: noOptions });
    await ok("store.set", { rid: plain, key: "catalog", value: { ...fields, data } });
    await ok("store.save", { rid: plain });

    const rid = await ok<number>("store.load", { path: "text-upload.json", options: noOptions });
    const upload = await ok<{ url: string; token: string }>("store.text_upload");
    expect(upload.url).toMatch(/^ondeo:\/\/app\/__store\/[0-9a-f]{32}$/);
    expect(await send(upload.url, "GET")).toMatchObject({ status: 404 }); // uploads take POST only
    // In pieces: each POST with "more" but the last; the host joins them.
    const cut = data.indexOf("🎬");
    for (const [query, piece] of [
      ["?more", data.slice(0, cut)],
      ["?more", ""],
      ["", data.slice(cut)],
    ])
      expect(await send(upload.url + query, "POST", piece)).toEqual({ status: 200, text: "" });
    expect(await send(upload.url, "POST", data)).toMatchObject({ status: 404 }); // once
    const args = { rid, key: "catalog", fields, field: "data", token: upload.token };
    await ok("store.set_with_text", args);
    expect(await app.invoke("store.set_with_text", args)).toEqual({
      ok: false,
      error: "Unknown or already used text upload",
    });
    await ok("store.save", { rid });
    expect(file("text-upload.json")).toBe(file("text-plain.json"));

    const read = await ok<{ url: string; fields: unknown }>("store.text_read", {
      rid,
      key: "catalog",
      field: "data",
    });
    expect(read.fields).toEqual(fields);
    expect(await send(read.url, "POST", "x")).toMatchObject({ status: 404 }); // reads take GET only
    expect(await send(read.url, "GET")).toEqual({ status: 200, text: data });
    expect(await send(read.url, "GET")).toMatchObject({ status: 404 }); // once

    // A read address goes with its store.
    const unused = await ok<{ url: string }>("store.text_read", {
      rid,
      key: "catalog",
      field: "data",
    });
    await ok("resources.close", { rid });
    expect(await send(unused.url, "GET")).toMatchObject({ status: 404 });
  });

  it("moves a text gzip-compressed both ways from a worker; the file stays the same", async () => {
    const items = Array.from({ length: 20000 }, (_, i) => ({ name: `Amélie ${i} 🎬`, id: i }));
    const data = JSON.stringify({ kind: "movies", items });
    const plain = await ok<number>("store.load", { path: "gzip-plain.json", options: noOptions });
    await ok("store.set", { rid: plain, key: "catalog", value: { version: 1, data } });
    await ok("store.save", { rid: plain });

    const rid = await ok<number>("store.load", { path: "gzip-upload.json", options: noOptions });
    const upload = await ok<{ url: string; token: string }>("store.text_upload");
    const posted = await app.executeAsync<{ posted?: number; sent?: number; error?: string }>(
      WORKER_SCRIPT,
      upload.url,
      data,
    );
    expect(posted).toMatchObject({ posted: 200 });
    expect(posted.sent).toBeLessThan(data.length / 4);
    const args = {
      rid,
      key: "catalog",
      fields: { version: 1 },
      field: "data",
      token: upload.token,
    };
    await ok("store.set_with_text", args);
    await ok("store.save", { rid });
    expect(file("gzip-upload.json")).toBe(file("gzip-plain.json"));

    const read = await ok<{ url: string }>("store.text_read", {
      rid,
      key: "catalog",
      field: "data",
    });
    const back = await app.executeAsync<{ status: number; read: string }>(
      WORKER_READ_SCRIPT,
      read.url,
    );
    expect(back).toEqual({ status: 200, read: data });
  });

  it("refuses a body that is not UTF-8 and forgets its upload", async () => {
    const rid = await ok<number>("store.load", { path: "text-bad.json", options: noOptions });
    const upload = await ok<{ url: string; token: string }>("store.text_upload");
    const refused = await send(upload.url, "POST", [0x7b, 0xff, 0x7d]);
    expect(refused).toEqual({ status: 400, text: "The uploaded text is not valid UTF-8" });
    const args = { rid, key: "catalog", fields: {}, field: "data", token: upload.token };
    expect(await app.invoke("store.set_with_text", args)).toMatchObject({ ok: false });
    expect(await ok("store.length", { rid })).toBe(0);
  });
});
