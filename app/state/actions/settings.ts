// Settings with rules beyond storing their argument.
import { normaliseCatalogFilter } from "../rules/catalogFilter";
import type { ActionContext } from "./context";
import type { SettingsActions } from "./types";

export function settingsActions({ set, get, options }: ActionContext): SettingsActions {
  return {
    setCategoryPrefs: (key, prefs) =>
      set((state) => ({ categoryPrefs: { ...state.categoryPrefs, [key]: prefs } })),
    setCatalogFilter: (kind, filter) =>
      set((state) => ({
        catalogFilters: { ...state.catalogFilters, [kind]: normaliseCatalogFilter(filter) },
      })),
    setCatalogSort: (kind, sort) =>
      set((state) => ({
        catalogSort: { ...state.catalogSort, [kind]: sort },
        settingsAt: { ...state.settingsAt, sort: Date.now() },
      })),
    setContentLanguages: (contentLanguages, unlabelledCategories) => {
      const state = get();
      const active = state.viewers.find((viewer) => viewer.id === state.activeViewerId);
      if (active?.kids) return;
      set({
        contentLanguages,
        unlabelledCategories,
        settingsAt: { ...state.settingsAt, languages: Date.now() },
      });
    },
    setLocale: (locale) => {
      options.applyLocale?.(locale);
      set({ locale });
    },
  };
}
