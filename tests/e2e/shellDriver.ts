/**
 * Keyboard-only driving of the shell in the real window: WebDriver key actions, and page
 * queries about where the focus is.
 */
import { sleep, waitFor } from "./harness/webdriver";
import type { OndeoApp } from "./harness/app";

/** WebDriver's code points for the named keys. */
const KEY_CODES: Record<string, string> = {
  ArrowUp: "\uE013",
  ArrowDown: "\uE015",
  ArrowLeft: "\uE012",
  ArrowRight: "\uE014",
  Enter: "\uE007",
  Escape: "\uE00C",
  Backspace: "\uE003",
  Home: "\uE011",
  End: "\uE010",
};

const code = (key: string) => KEY_CODES[key] ?? key;

/** Where the focus is: region, catalog index, text and a few markers. */
export interface FocusInfo {
  region: string | null;
  index: number | null;
  text: string;
  panel: string | null;
  view: string | null;
  contentAction: boolean;
  inDialog: boolean;
}

export class Keyboard {
  constructor(private readonly app: OndeoApp) {}

  /** Presses and releases each key, pausing between them like a person would. */
  async press(...keys: string[]): Promise<void> {
    for (const key of keys) {
      await this.app.session.command("POST", "/actions", {
        actions: [
          {
            type: "key",
            id: "keyboard",
            actions: [
              { type: "keyDown", value: code(key) },
              { type: "keyUp", value: code(key) },
            ],
          },
        ],
      });
      await sleep(90);
    }
  }

  /**
   * Holds a key: a real key-down, then `repeats` auto-repeat downs `everyMs` apart, then the
   * key-up. The window's WebDriver sends one key-down per held key, so the auto-repeat comes
   * through the remote-control key injection (`ondeoKey` with a repeat count), as a remote's
   * front end delivers it.
   */
  async hold(key: string, repeats: number, everyMs = 60): Promise<void> {
    const source = (type: string) => ({
      actions: [{ type: "key", id: "keyboard", actions: [{ type, value: code(key) }] }],
    });
    const remoteOnly = !(key in KEY_CODES) && key.length > 1;
    if (remoteOnly) await this.app.execute(`window.ondeoKey(arguments[0], "keydown", 0);`, key);
    else await this.app.session.command("POST", "/actions", source("keyDown"));
    await this.app.executeAsync(
      `const [key, repeats, every, done] = arguments;
       let n = 0;
       const next = () => {
         if (n++ >= repeats) return done(true);
         window.ondeoKey(key, "keydown", n);
         setTimeout(next, every);
       };
       setTimeout(next, every);`,
      key,
      repeats,
      everyMs,
    );
    if (remoteOnly) await this.app.execute(`window.ondeoKey(arguments[0], "keyup", 0);`, key);
    else await this.app.session.command("POST", "/actions", source("keyUp"));
    await sleep(120);
  }

  async typeText(text: string): Promise<void> {
    await this.press(...text.split(""));
  }
}

export function focusInfo(app: OndeoApp): Promise<FocusInfo> {
  return app.execute<FocusInfo>(`
    const a = document.activeElement;
    const region = a && a.closest("[data-tv-region]");
    const item = a && a.closest("[data-catalog-index]");
    const workspace = document.querySelector(".tv-workspace");
    return {
      region: region ? region.getAttribute("data-tv-region") : null,
      index: item ? Number(item.getAttribute("data-catalog-index")) : null,
      text: a ? (a.textContent || a.getAttribute("aria-label") || "").trim().slice(0, 60) : "",
      panel: workspace ? workspace.getAttribute("data-panel") : null,
      view: workspace ? workspace.getAttribute("data-view") : null,
      contentAction: !!(a && a.hasAttribute("data-content-action")),
      inDialog: !!(a && a.closest("dialog")),
    };`);
}

/** Waits until the focus satisfies `check`; answers the last focus seen. */
export async function waitForFocus(
  app: OndeoApp,
  what: string,
  check: (focus: FocusInfo) => boolean,
): Promise<FocusInfo> {
  let last: FocusInfo | null = null;
  try {
    await waitFor(
      what,
      async () => {
        last = await focusInfo(app);
        return check(last);
      },
      5000,
    );
  } catch (error) {
    throw new Error(`${String(error)}; focus was ${JSON.stringify(last)}`, { cause: error });
  }
  return last as unknown as FocusInfo;
}

/** Counts how often the list edge tip is shown, by side, from now on. */
export async function watchEdgeTips(app: OndeoApp): Promise<() => Promise<string[]>> {
  await app.execute(`
    window.__edgeTips = [];
    const seen = (tip) => new MutationObserver((records) => {
      for (const r of records) {
        const side = r.target.getAttribute("data-list-edge");
        if (side) window.__edgeTips.push(side);
      }
    }).observe(tip, { attributes: true, attributeFilter: ["data-list-edge"] });
    const existing = document.querySelector(".tv-edge-tip");
    if (existing) seen(existing);
    else new MutationObserver((records, self) => {
      const tip = document.querySelector(".tv-edge-tip");
      if (!tip) return;
      self.disconnect();
      window.__edgeTips.push(tip.getAttribute("data-list-edge"));
      seen(tip);
    }).observe(document.body, { childList: true });`);
  return () => app.execute<string[]>(`return window.__edgeTips.slice();`);
}
