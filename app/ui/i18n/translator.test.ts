import { describe, expect, test } from "vitest";
import type { Locale } from "./locales";
import { TABLES, type TableSet } from "./tables";
import { featuresFr } from "./tables/features.fr";
import { sectionsFr } from "./tables/sections.fr";
import { createTranslator, translator } from "./translator";

describe("lookup", () => {
  test.each([
    ["fr", "Accueil", "Réglages", "Aucune chaîne n° 12."],
    ["de", "Start", "Einstellungen", "Kein Sender Nr. 12."],
    ["en", "Home", "Settings", "No channel number 12."],
    ["it", "Home", "Impostazioni", "Nessun canale n. 12."],
  ] as const)("%s reads every kind of table", (locale, home, settings, noChannel) => {
    const t = translator(locale);
    expect(t.locale).toBe(locale);
    expect(t("nav.home")).toBe(home);
    expect(t("settings")).toBe(settings);
    expect(t("noChannelNumber", { n: 12 })).toBe(noChannel);
    expect(t("series.specials")).toBe(TABLES.controls[locale].series.specials);
    expect(t("home.rows.history")).toBe(TABLES.features[locale]?.home?.rows.history);
  });

  test("French texts are the system's own wording, typography included", () => {
    const t = translator("fr");
    expect(t("takeOver.busy", { device: "Salon", what: "" })).toBe(
      "Votre abonnement est déjà utilisé sur « Salon ». Regarder ici et arrêter là-bas ?",
    );
    expect(t("catalog.updating.series")).toBe("Mise à jour des séries…");
    expect(t("noSubtitles")).toBe("Ce flux n’a pas de sous-titres.");
  });

  test("a language that is not one of the four reads French", () => {
    const t = translator("es" as Locale);
    expect(t.locale).toBe("fr");
    expect(t("nav.settings")).toBe("Réglages");
  });
});

describe("fallback to French", () => {
  const withoutGerman: TableSet = {
    ...TABLES,
    sections: { fr: sectionsFr },
    features: { fr: featuresFr, de: { news: { episode: "Neue Folge", season: "Neue Staffel" } } },
  };
  const t = createTranslator("de", withoutGerman);

  test("a section table the language lacks is read in French", () => {
    expect(t("nav.home")).toBe("Accueil");
    expect(t("catalog.updatedOn", { date: "5. Jan." })).toBe("À jour · 5. Jan.");
  });

  test("a feature table the language lacks is read in French, the others stay", () => {
    expect(t("news.episode")).toBe("Neue Folge");
    expect(t("listEdges.listEnd")).toBe("Fin de la liste");
  });

  test("interface and controls tables are the language's own", () => {
    expect(t("menu")).toBe("Menü");
    expect(t("controls.help")).toBe("Hilfe");
  });
});

describe("placeholders", () => {
  test.each([
    ["fr", "12\u202f345 chaînes importées depuis liste.m3u."],
    ["de", "12.345 Sender aus liste.m3u importiert."],
    ["en", "12,345 channels imported from liste.m3u."],
    ["it", "12.345 canali importati da liste.m3u."],
  ] as const)("%s writes numbers with its own grouping", (locale, expected) => {
    expect(translator(locale)("m3uImported", { n: 12345, name: "liste.m3u" })).toBe(expected);
  });

  test("text values go in as they are, each placeholder once", () => {
    const t = translator("fr");
    expect(t("reconnecting", { n: 2, max: 4 })).toBe("Flux interrompu, reconnexion… (2/4)");
    expect(t("filterDecade", { n: "2020" })).toBe("Années 2020");
  });

  test("a value holding braces is not filled in turn", () => {
    const t = translator("en");
    expect(t("syncSwitched", { device: "{name}", name: "Home" })).toBe(
      "Subscription changed on “{name}”: now “Home”",
    );
  });
});

test("keys and placeholders are checked at compile time", () => {
  const t = translator("fr");
  // @ts-expect-error: no such key
  expect(t("nav.nowhere")).toBe("nav.nowhere");
  // @ts-expect-error: the text needs its {n}
  t("noChannelNumber");
  // @ts-expect-error: a text without placeholders takes no values
  t("menu", { n: 1 });
  // @ts-expect-error: {max} is missing
  t("reconnecting", { n: 1 });
});
