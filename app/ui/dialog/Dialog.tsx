// The modal dialog frame every screen uses: modal display, the dialog stack, initial focus,
// focus return, keys inside (back, arrows, remote OK), click outside and the close button.
import { X } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, type ReactNode, type RefObject } from "react";
import { focusElement, isBackKey, isTextField } from "../focus";
import { useText } from "../i18n/useText";
import { useFocusService } from "../shell/FocusContext";
import { isTopDialog, pushDialog, removeDialog } from "./dialogStack";

export interface DialogProps {
  title?: string;
  onClose(): void;
  /** Runs on a back key first; answering true means it took the key (e.g. a previous step). */
  onBack?(): boolean;
  initialFocus?: RefObject<HTMLElement | null>;
  /** Media navigation: every arrow does a spatial move (rows: Left/Right a row move). */
  mediaNavigation?: boolean;
  rows?: boolean;
  /** No frame decoration and no close button. */
  bare?: boolean;
  className?: string;
  children: ReactNode;
}

const REMOTE_OK = new Set(["Select", "Accept", "OK"]);
const INPUT_SCROLL_DELAYS_MS = [150, 450];

export function Dialog(props: DialogProps) {
  const { title, bare, className, children } = props;
  const ref = useRef<HTMLDialogElement>(null);
  const focus = useFocusService();
  const t = useText();
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    const opener = document.activeElement;
    if (!dialog.open) dialog.showModal();
    pushDialog({ element: dialog, opener });
    const frame = requestAnimationFrame(() => {
      if (!isTopDialog(dialog)) return;
      const target = latest.current.initialFocus?.current;
      const first = target ?? dialog.querySelector<HTMLElement>("button, input, [tabindex='0']");
      if (first) focusElement(first);
    });
    return () => {
      cancelAnimationFrame(frame);
      removeDialog(dialog);
      if (dialog.open) dialog.close();
      const giveBack = (always: boolean) => {
        const active = document.activeElement;
        const lost =
          !active || active === document.body || !active.isConnected || dialog.contains(active);
        if (!always && !lost) return;
        // A dialog opened at start-up had no opener but the page itself.
        const returnable = opener !== document.body && opener instanceof HTMLElement;
        if (returnable && opener.isConnected) focusElement(opener);
        else focus.enterRegion("content");
      };
      giveBack(true);
      requestAnimationFrame(() => giveBack(false));
    };
  }, [focus]);

  const back = () => {
    if (latest.current.onBack?.()) return;
    latest.current.onClose();
  };

  const onKeyDown = (event: React.KeyboardEvent<HTMLDialogElement>) => {
    const native = event.nativeEvent;
    if (event.key === "F11") return; // reaches the global handler
    native.stopPropagation();
    if (native.defaultPrevented || native.isComposing) return;
    const dialog = event.currentTarget;
    const target = event.target as HTMLElement;
    const repeated = focus.isRepeated(native);
    const key = event.key;
    if (isBackKey(native)) {
      if (key === "Backspace" && isTextField(target)) return;
      event.preventDefault();
      if (!repeated) back();
      return;
    }
    if (key.startsWith("Arrow")) {
      if (target instanceof HTMLInputElement && target.type === "range") return;
      if (isTextField(target) && (key === "ArrowLeft" || key === "ArrowRight")) return;
      event.preventDefault();
      const horizontal = key === "ArrowLeft" || key === "ArrowRight";
      if (props.mediaNavigation && !(horizontal && props.rows)) {
        focus.spatialMove(dialog, key);
      } else if (horizontal) {
        const moved = focus.rowMove(dialog, key as "ArrowLeft" | "ArrowRight");
        if (!moved && key === "ArrowLeft" && !props.mediaNavigation && !repeated) back();
      } else {
        focus.spatialMove(dialog, key);
      }
      return;
    }
    if (REMOTE_OK.has(key)) {
      event.preventDefault();
      if (!repeated) target.closest<HTMLElement>("button, a")?.click();
    }
  };

  const onFocus = (event: React.FocusEvent<HTMLDialogElement>) => {
    const target = event.target;
    if (!(target instanceof HTMLInputElement) || !isTextField(target)) return;
    for (const delay of INPUT_SCROLL_DELAYS_MS)
      setTimeout(() => target.scrollIntoView({ block: "center" }), delay);
  };

  const onClick = (event: React.MouseEvent<HTMLDialogElement>) => {
    if (event.target !== event.currentTarget) return;
    const box = event.currentTarget.getBoundingClientRect();
    const inside =
      event.clientX >= box.left &&
      event.clientX <= box.right &&
      event.clientY >= box.top &&
      event.clientY <= box.bottom;
    if (!inside) latest.current.onClose();
  };

  return (
    <dialog
      ref={ref}
      className={`tv-dialog${bare ? " tv-dialog--bare" : ""}${className ? ` ${className}` : ""}`}
      aria-label={title}
      onKeyDown={onKeyDown}
      onFocus={onFocus}
      onClick={onClick}
      onCancel={(event) => {
        event.preventDefault();
        back();
      }}
    >
      {!bare && (
        <header className="tv-dialog__header">
          {title && <h2 className="tv-dialog__title">{title}</h2>}
          <button
            type="button"
            className="tv-icon-button tv-dialog__close"
            data-tv-not-first=""
            title={t("controls.close")}
            aria-label={t("controls.close")}
            onClick={() => latest.current.onClose()}
          >
            <X aria-hidden="true" />
          </button>
        </header>
      )}
      <div className="tv-dialog__body">{children}</div>
    </dialog>
  );
}
