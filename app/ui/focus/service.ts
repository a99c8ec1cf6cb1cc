// The focus service: one per window. It owns the focus memory, the repeat filter and the
// list edge tip, and installs the window-level key handling. React components only set
// markers and call its operations.
import { activeElement, focusableSet, isTextField, regionOf } from "./dom";
import { ListEdgeTip, type EdgeTexts } from "./edgeTip";
import type { EdgeSide } from "./gridStep";
import { installKeyInjection } from "./keyInjection";
import {
  isArrow,
  isBackKey,
  keyNameOf,
  mediaCommandOf,
  OK_KEYS,
  REMOTE_OK_KEYS,
  type MediaCommand,
} from "./keys";
import { FocusMemory } from "./memory";
import {
  enterRegion,
  enterRegionNextFrame,
  leaveToParent,
  linearMove,
  rowMove,
  spatialMove,
  type NavigationContext,
} from "./navigation";
import type { RegionName } from "./regions";
import { RepeatFilter } from "./repeatFilter";

export interface FocusServiceOptions {
  /** Whether the home view is shown (focus outside any region then goes to its content). */
  onHome(): boolean;
  dialogOpen(): boolean;
  toggleFullscreen(): void;
  /** Media commands this layer takes: guide, live and lastChannel. */
  mediaCommand(command: MediaCommand): void;
  settingsMemoryKey(): string;
  edgeTexts: EdgeTexts;
}

/** The media commands taken here; the others belong to the player overlay. */
const SHELL_MEDIA_COMMANDS: ReadonlySet<MediaCommand> = new Set(["guide", "live", "lastChannel"]);

export function hasModifier(event: KeyboardEvent): boolean {
  return event.altKey || event.ctrlKey || event.metaKey || event.shiftKey;
}

export class FocusService implements NavigationContext {
  readonly memory = new FocusMemory();
  private readonly filter = new RepeatFilter();
  private readonly markedRepeats = new WeakSet<Event>();
  private readonly edgeTip: ListEdgeTip;

  constructor(private readonly options: FocusServiceOptions) {
    this.edgeTip = new ListEdgeTip(options.edgeTexts);
  }

  settingsMemoryKey(): string {
    return this.options.settingsMemoryKey();
  }

  /** Whether the press repeats: the event says so, or the repeat filter marked it. */
  isRepeated(event: KeyboardEvent): boolean {
    return event.repeat || this.markedRepeats.has(event);
  }

  enterRegion(name: RegionName): boolean {
    return enterRegion(name, this);
  }

  enterRegionNextFrame(name: RegionName): void {
    enterRegionNextFrame(name, this);
  }

  leaveToParent(name: RegionName | null): boolean {
    return leaveToParent(name, this);
  }

  spatialMove(container: HTMLElement, arrow: string): boolean {
    return spatialMove(container, arrow);
  }

  rowMove(container: HTMLElement, arrow: "ArrowLeft" | "ArrowRight"): boolean {
    return rowMove(container, arrow);
  }

  linearMove(container: HTMLElement, step: -1 | 1): boolean {
    return linearMove(container, step);
  }

  showListEdgeTip(list: Element, side: EdgeSide): void {
    this.edgeTip.show(list, side);
  }

  /** Installs every window listener; answers the function that removes them. */
  install(): () => void {
    const listeners: Array<[EventTarget, string, EventListener, boolean]> = [
      [window, "keydown", this.recordDown as EventListener, true],
      [window, "keyup", this.recordUp as EventListener, true],
      [window, "keydown", this.cancelRepeatedOk as EventListener, true],
      [window, "blur", this.releaseAll, false],
      [document, "visibilitychange", this.onVisibility, false],
      [document, "keydown", this.onKeyDown as EventListener, false],
      [window, "keydown", this.onMediaKey as EventListener, false],
      [document, "focusin", this.rememberSettingsFocus as EventListener, false],
    ];
    for (const [target, type, listener, capture] of listeners)
      target.addEventListener(type, listener, capture);
    const removeInjection = installKeyInjection();
    return () => {
      for (const [target, type, listener, capture] of listeners)
        target.removeEventListener(type, listener, capture);
      removeInjection();
      this.edgeTip.dispose();
    };
  }

  private readonly recordDown = (event: KeyboardEvent) => {
    if (!event.isTrusted) return;
    if (this.filter.down(keyNameOf(event), event.timeStamp, event.repeat))
      this.markedRepeats.add(event);
  };

  private readonly recordUp = (event: KeyboardEvent) => {
    if (event.isTrusted) this.filter.up(keyNameOf(event));
  };

  private readonly releaseAll = () => this.filter.releaseAll();

  private readonly onVisibility = () => {
    if (document.hidden) this.filter.releaseAll();
  };

  /** Holding OK never activates twice. */
  private readonly cancelRepeatedOk = (event: KeyboardEvent) => {
    if (!OK_KEYS.has(event.key) || !this.isRepeated(event)) return;
    if (isTextField(event.target as Element | null)) return;
    event.preventDefault();
    event.stopPropagation();
  };

  private readonly rememberSettingsFocus = (event: FocusEvent) => {
    const target = event.target as HTMLElement | null;
    const region = regionOf(target);
    if (!target || region?.name !== "settings") return;
    const index = focusableSet(region.element).indexOf(target);
    if (index >= 0) this.memory.write(this.settingsMemoryKey(), { index });
  };

  private readonly onMediaKey = (event: KeyboardEvent) => {
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const command = mediaCommandOf(event);
    if (!command || !SHELL_MEDIA_COMMANDS.has(command)) return;
    event.preventDefault();
    if (!this.isRepeated(event)) this.options.mediaCommand(command);
  };

  private readonly onKeyDown = (event: KeyboardEvent) => {
    if (event.defaultPrevented || event.isComposing || hasModifier(event)) return;
    const repeated = this.isRepeated(event);
    if (event.key === "F11") {
      event.preventDefault();
      if (!repeated) this.options.toggleFullscreen();
      return;
    }
    if (this.options.dialogOpen()) return;
    const focused = activeElement();
    const field = isTextField(focused);
    if (isBackKey(event)) {
      if (event.key === "Backspace" && field) return;
      event.preventDefault();
      if (!repeated) this.leaveToParent(regionOf(focused)?.name ?? null);
      return;
    }
    if (field) return;
    const region = regionOf(focused);
    if (!region) {
      if (!isArrow(event.key) && event.key !== "Enter") return;
      event.preventDefault();
      if (!(this.options.onHome() && this.enterRegion("content"))) this.enterRegion("menu");
      return;
    }
    if (region.name === "settings" || region.name === "content") {
      this.contentKey(event, region.name, region.element, repeated);
      return;
    }
    this.listKey(event, region.name, region.element, repeated);
  };

  private contentKey(
    event: KeyboardEvent,
    name: RegionName,
    region: HTMLElement,
    repeated: boolean,
  ): void {
    const key = event.key;
    if (key === "ArrowLeft" || key === "ArrowRight") {
      event.preventDefault();
      if (!this.rowMove(region, key) && key === "ArrowLeft" && !repeated) this.leaveToParent(name);
    } else if (key === "ArrowUp" || key === "ArrowDown") {
      event.preventDefault();
      this.spatialMove(region, key);
    }
  }

  private listKey(
    event: KeyboardEvent,
    name: RegionName,
    region: HTMLElement,
    repeated: boolean,
  ): void {
    const key = event.key;
    if (key === "ArrowLeft") {
      event.preventDefault();
      if (!repeated) this.leaveToParent(name);
    } else if (key === "ArrowUp" || key === "ArrowDown") {
      event.preventDefault();
      this.linearMove(region, key === "ArrowUp" ? -1 : 1);
    } else if (key === "ArrowRight" || REMOTE_OK_KEYS.has(key)) {
      event.preventDefault();
      if (!repeated) (event.target as Element | null)?.closest("button")?.click();
    }
  }
}
