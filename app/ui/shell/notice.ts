// Short notices shown at the bottom of the window for a few seconds ("Aucun flux en mode démo.").
import { createStore } from "zustand/vanilla";

export const NOTICE_VISIBLE_MS = 3500;

export const noticeStore = createStore<{ text: string | null; serial: number }>()(() => ({
  text: null,
  serial: 0,
}));

let timer: ReturnType<typeof setTimeout> | null = null;

export function showNotice(text: string): void {
  noticeStore.setState((state) => ({ text, serial: state.serial + 1 }));
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => noticeStore.setState({ text: null }), NOTICE_VISIBLE_MS);
}
