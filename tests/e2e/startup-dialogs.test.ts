/**
 * The dialogs mounted over the shell on a fresh profile: the first-run guide, then the
 * subscriptions from the menu and from the no-source page.
 */
import { describe, expect, it } from "vitest";
import { useApp } from "./harness/useApp";

const app = useApp();

const present = (selector: string) =>
  app().execute<boolean>(`return document.querySelector(arguments[0]) !== null;`, selector);

describe("start-up dialogs", () => {
  it("opens on the first-run guide, then the menu and the no-source page open the subscriptions", async () => {
    await app().waitForPage("dialog[open] [data-testid=quick-start]");
    await app().execute(`window.__ondeoState.getState().setQuickStartDone(true);`);
    await app().waitForPage("[data-testid=no-source] [data-testid=add-subscription]");
    expect(await present("[data-testid=quick-start]")).toBe(false);

    for (const opener of ["subscriptions-button", "add-subscription"]) {
      await app().execute(`document.querySelector("[data-testid=${opener}]").click();`);
      // No subscription yet: the dialog opens straight on the form.
      await app().waitForPage(
        "dialog[open] [data-testid=subscriptions] [data-testid=subscription-form]",
      );
      await app().execute(`document.querySelector("dialog[open] .tv-dialog__close").click();`);
      await app().waitForPage("[data-testid=app-ready]:not(:has(dialog[open]))");
    }
  });
});
