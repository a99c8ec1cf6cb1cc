import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";

import { ReleaseNotes } from "./ReleaseNotes";
import { UpdateDialog } from "./UpdateDialog";
import { UpdateSettings } from "./UpdateSettings";
import type { UpdateHost } from "./updateHost";
import { createUpdateStore, type UpdateData } from "./updateStore";

const idleHost = {} as UpdateHost;

function storeWith(data: Partial<UpdateData>) {
  return createUpdateStore(idleHost, { initial: data });
}

const offer = {
  version: "1.3.0",
  notes: { fr: "• Guide plus rapide\n• Corrections" },
  file: { file: "Ondeo.AppImage", signature: "c2ln" },
  desktop: true as const,
};

const text = (html: string) => html.replace(/<[^>]+>/g, "|").replace(/\|+/g, "|");

describe("UpdateDialog", () => {
  it("offers the version with its notes, both buttons and the hint", () => {
    const html = renderToStaticMarkup(
      <UpdateDialog store={storeWith({ available: offer })} playing={false} locale="fr" />,
    );
    expect(text(html)).toBe(
      "|Ondeo 1.3.0 est disponible|• Guide plus rapide|• Corrections|Installer|Plus tard|Ondeo se ferme, s’installe et se rouvre tout seul ; vos réglages et profils sont conservés.|",
    );
    expect(html).not.toContain("disabled");
  });

  it("shows progress with disabled buttons and no hint while installing", () => {
    const html = renderToStaticMarkup(
      <UpdateDialog
        store={storeWith({ available: offer, progress: 0.426 })}
        playing={true}
        locale="fr"
      />,
    );
    expect(html).toContain("Téléchargement… 43 %");
    expect(html).toContain('style="width:43%"');
    expect(html.match(/disabled=""/g)).toHaveLength(2);
    expect(html).not.toContain("se rouvre");
  });

  it("shows the error's message instead of the hint", () => {
    const html = renderToStaticMarkup(
      <UpdateDialog
        store={storeWith({ available: offer, error: "signature" })}
        playing={false}
        locale="fr"
      />,
    );
    expect(html).toContain("Le fichier reçu n’est pas signé par Mirsel : mise à jour refusée.");
    expect(html).not.toContain("se rouvre");
  });

  it.each([
    ["no offer", { available: null }, false],
    ["postponed", { available: offer, later: "1.3.0" }, false],
    ["while playing", { available: offer }, true],
  ])("is absent: %s", (_name, data, playing) => {
    expect(
      renderToStaticMarkup(<UpdateDialog store={storeWith(data)} playing={playing} locale="fr" />),
    ).toBe("");
  });
});

describe("ReleaseNotes", () => {
  it("shows one line as a paragraph", () => {
    expect(
      renderToStaticMarkup(<ReleaseNotes notes={{ fr: "- Une correction" }} locale="fr" />),
    ).toBe('<p class="update-notes">Une correction</p>');
  });
});

describe("UpdateSettings", () => {
  it("shows nothing when self-update is impossible", () => {
    expect(renderToStaticMarkup(<UpdateSettings store={storeWith({ available: offer })} />)).toBe(
      "",
    );
  });

  it("offers the check, the install button with the version and the up-to-date text", () => {
    const html = renderToStaticMarkup(
      <UpdateSettings store={storeWith({ supported: true, available: offer, checking: true })} />,
    );
    expect(text(html)).toBe("|Rechercher une mise à jour|Installer 1.3.0|");
    expect(html).toMatch(/<button[^>]*disabled=""[^>]*>Rechercher/);
    expect(
      text(
        renderToStaticMarkup(
          <UpdateSettings store={storeWith({ supported: true, upToDate: true })} />,
        ),
      ),
    ).toBe("|Rechercher une mise à jour|Ondeo est à jour.|");
  });
});
