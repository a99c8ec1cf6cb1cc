import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import type { CatalogTransfer } from "../../../provider/catalog";
import { CatalogLoader, CatalogUpdateBar, LastUpdate } from "./CatalogProgress";

const text = (html: string) =>
  html
    .replace(/<[^>]+>/g, "|")
    .replace(/\|+/g, "|")
    .replace(/\u202f|\u00a0/g, " ");
const percentOf = (html: string) => /aria-valuenow="(\d+)"/.exec(html)?.[1] ?? null;
const MB = 1048576;

describe("catalog loading display", () => {
  it.each<[string, CatalogTransfer, string, string | null]>([
    [
      "size known",
      { phase: "downloading", received: 5 * MB, total: 10 * MB },
      "Téléchargement du catalogue…",
      "50",
    ],
    [
      "size unknown",
      { phase: "downloading", received: 12.5 * MB },
      "Téléchargement du catalogue… 12,5 Mo reçus",
      null,
    ],
    [
      "nearly done stays below 100",
      { phase: "downloading", received: 999, total: 1000 },
      "Téléchargement du catalogue…",
      "99",
    ],
    ["processing", { phase: "processing", received: 10 * MB }, "Traitement des données…", "100"],
    ["connecting", { phase: "connecting", received: 0 }, "Connexion au serveur…", null],
  ])("full-page loader, %s", (_, transfer, phase, percent) => {
    const html = renderToStaticMarkup(<CatalogLoader kind="movies" transfer={transfer} />);
    expect(text(html)).toContain(`|Chargement de vos films|${phase}|`);
    expect(percentOf(html)).toBe(percent);
    expect(html.includes("data-indeterminate")).toBe(percent === null);
  });

  it("names the kind on the small bar", () => {
    const html = renderToStaticMarkup(
      <CatalogUpdateBar kind="series" transfer={{ phase: "reading", received: 0 }} />,
    );
    expect(text(html)).toContain("Mise à jour des séries… |Ouverture de la liste enregistrée…");
  });

  it("shows the time of a load from today and the date of an older one", () => {
    const today = text(renderToStaticMarkup(<LastUpdate loadedAt={Date.now()} />));
    expect(today).toMatch(/^\|À jour · \d\d:\d\d\|$/);
    const older = new Date(2026, 0, 5, 12).getTime();
    expect(text(renderToStaticMarkup(<LastUpdate loadedAt={older} />))).toBe("|À jour · 5 janv.|");
  });
});
