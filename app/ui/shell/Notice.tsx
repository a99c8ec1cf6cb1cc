import { useStore } from "zustand";
import { noticeStore } from "./notice";

export function Notice() {
  const text = useStore(noticeStore, (state) => state.text);
  return (
    <div className={`tv-notice${text ? " tv-notice--shown" : ""}`} role="status" aria-live="polite">
      {text}
    </div>
  );
}
