// The portal client inside the real window, its requests going through the host's HTTP
// client, against the loopback test portal.
import { buildSync } from "esbuild";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { refusedAddress, startPortal, type Portal } from "../../tools/portal/server";
import { OndeoApp } from "./harness/app";

const CLIENT_MODULE = `
import { XtreamClient, decodeChunks } from "./app/provider/xtream";
globalThis.__xtream = { XtreamClient, decodeChunks };
`;

const LOAD_FAILED =
  "Impossible de charger les données. Vérifiez le serveur, les identifiants et la connexion.";

type Outcome = { ok: true; value: unknown } | { ok: false; name: string; message: string };

describe("portal client through the host's HTTP client", () => {
  let app: OndeoApp;
  let portal: Portal;

  /**
   * Runs `body` in the page with `client` made from the given address and options; the
   * outcome comes back as a value or as the error's name and message.
   */
  function inPage(base: string, body: string, options: object = {}): Promise<Outcome> {
    return app.executeAsync<Outcome>(
      `const [base, options, done] = arguments;
       const { XtreamClient, decodeChunks } = globalThis.__xtream;
       const client = new XtreamClient(base, "ondeo", "portal", options);
       (async () => { ${body} })().then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, name: error.name, message: error.message }),
       );`,
      base,
      options,
    );
  }

  beforeAll(async () => {
    portal = await startPortal({ seed: 5, channels: 400, films: 20_000, series: 300 });
    app = await OndeoApp.start();
    const bundle = buildSync({
      stdin: { contents: CLIENT_MODULE, resolveDir: process.cwd(), loader: "ts" },
      bundle: true,
      format: "iife",
      write: false,
      target: "es2022",
    }).outputFiles[0].text;
    await app.execute(bundle);
  });
  afterAll(async () => {
    await app?.close();
    await portal?.close();
  });

  it("checks the account", async () => {
    const account = await inPage(portal.url, "return await client.getAccountInfo();");
    expect(account).toMatchObject({
      ok: true,
      value: { status: "Active", timezone: "Europe/Paris" },
    });
    const wrong = await inPage(
      portal.url,
      `return await new XtreamClient(base, "ondeo", "nope").getAccountInfo();`,
    );
    expect(wrong).toEqual({
      ok: false,
      name: "Error",
      message: "Compte refusé, expiré ou inactif.",
    });
  });

  it("loads each list and details", async () => {
    const outcome = await inPage(
      portal.url,
      `const [live, films, series, a, b, c] = await Promise.all([
         client.getLiveStreams(), client.getMovies(), client.getSeries(),
         client.getLiveCategories(), client.getMovieCategories(), client.getSeriesCategories()]);
       const details = await client.getSeriesInfo(series[0].series_id);
       const film = await client.getVodInfo(films[0].stream_id);
       const guide = await client.getEpg(live[0].stream_id, 4);
       const archive = await client.getArchive(live[0].stream_id);
       return [live.length, films.length, series.length, a.length > 0, b.length > 0, c.length > 0,
               details.seasons.length > 0, typeof film.plot, guide.events.length, archive.length > 0];`,
    );
    expect(outcome).toEqual({
      ok: true,
      value: [400, 20_000, 300, true, true, true, true, "string", 4, true],
    });
  });

  it("reports download progress and returns the whole body", async () => {
    const outcome = await inPage(
      portal.faultUrl("slow-body=1500"),
      `const reports = [];
       const chunks = await client.fetchBytes("get_vod_streams", (r) => reports.push(r));
       const size = chunks.reduce((sum, c) => sum + c.byteLength, 0);
       return { reports, size, items: JSON.parse(decodeChunks(chunks)).length };`,
    );
    expect(outcome.ok).toBe(true);
    const { reports, size, items } = (
      outcome as {
        value: {
          reports: { phase: string; received: number; total?: number }[];
          size: number;
          items: number;
        };
      }
    ).value;
    expect(items).toBe(20_000);
    expect(reports[0]).toEqual({ phase: "downloading", received: 0, total: size });
    expect(reports.filter((r) => r.phase === "downloading").length).toBeGreaterThanOrEqual(3);
    expect(reports.at(-1)).toEqual({ phase: "processing", received: size });
  });

  it("gives the abort error when cancelled mid-download", async () => {
    const outcome = await inPage(
      portal.faultUrl("slow-body=5000"),
      `const controller = new AbortController();
       return await client.fetchBytes("get_vod_streams",
         (r) => { if (r.received > 0) controller.abort(); }, controller.signal);`,
    );
    expect(outcome).toEqual({ ok: false, name: "AbortError", message: "Aborted" });
  });

  it("fails with the generic message when the time limit passes", async () => {
    const started = Date.now();
    const outcome = await inPage(
      portal.faultUrl("slow-first-byte=5000"),
      "return await client.getLiveCategories();",
      {
        limits: { requestMs: 500 },
      },
    );
    expect(outcome).toEqual({ ok: false, name: "Error", message: LOAD_FAILED });
    expect(Date.now() - started).toBeLessThan(4000);
  });

  it.each(["status=500", "status=404", "truncate", "not-json", "reset"])(
    "fails with the generic message on %s",
    async (fault) => {
      const outcome = await inPage(
        portal.faultUrl(fault),
        "return (await client.getMovies()).length;",
      );
      expect(outcome).toEqual({ ok: false, name: "Error", message: LOAD_FAILED });
    },
  );

  it("fails with the generic message when the connection is refused", async () => {
    const outcome = await inPage(await refusedAddress(), "return await client.getAccountInfo();");
    expect(outcome).toEqual({ ok: false, name: "Error", message: LOAD_FAILED });
  });

  it("refuses a list that is not a list", async () => {
    const outcome = await inPage(portal.faultUrl("not-array"), "return await client.getSeries();");
    expect(outcome).toEqual({
      ok: false,
      name: "Error",
      message: "Réponse inattendue du serveur.",
    });
  });
});
