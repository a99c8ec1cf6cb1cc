// Settings read back from the state file. Each reader answers the fields to apply; a member that
// is missing or wrong is left out so that the current (initial) value stays.
import type { AppData } from "../appData";
import type {
  CatalogSort,
  CategoryPrefs,
  CategoryState,
  Dict,
  HouseholdAccount,
  ParentalPin,
  Profile,
} from "../records";
import { normaliseCatalogFilter } from "../rules/catalogFilter";
import { EMPTY_FILTER } from "../appData";
import { MAX_REMOVED_ACCOUNTS } from "../actions/profiles";
import {
  finiteOr,
  isFiniteNumber,
  isObject,
  lastEntries,
  objectOr,
  oneOf,
  type Json,
} from "./read";

const MAX_ACCOUNT_KEY = 300;
const MAX_DEVICE_NAME = 40;
const MAX_CATEGORY_ORDER = 5000;
const MAX_CONTENT_LANGUAGES = 30;
const CONTENT_LANGUAGE = /^(?:x-)?[a-z0-9]{2,3}$/;
const PIN_HASH = /^(?:[0-9a-f]{64})?$/;
const SORTS: readonly CatalogSort[] = ["provider", "added", "release", "name", "rating"];
const CATEGORY_STATES: readonly CategoryState[] = ["shown", "hidden", "locked"];

export interface SettingsOptions {
  /** Whether the current layout offers the "compact" density. */
  compactAllowed: boolean;
}

export function restoredProfiles(value: unknown): Profile[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (item): item is Profile =>
      isObject(item) &&
      ["id", "name", "baseUrl", "username", "password"].every(
        (field) => typeof item[field] === "string",
      ) &&
      isFiniteNumber(item.createdAt),
  );
}

function restoredCategoryPrefs(value: unknown): Dict<CategoryPrefs> | undefined {
  if (!isObject(value)) return undefined;
  const entries: [string, CategoryPrefs][] = [];
  for (const [key, raw] of Object.entries(value)) {
    if (key.length > MAX_ACCOUNT_KEY || !isObject(raw) || !isObject(raw.states)) continue;
    const states = Object.entries(raw.states).filter(([, state]) => oneOf(state, CATEGORY_STATES));
    const order = Array.isArray(raw.order)
      ? raw.order.filter((id): id is string => typeof id === "string").slice(0, MAX_CATEGORY_ORDER)
      : [];
    entries.push([
      key,
      { states: Object.fromEntries(states) as Dict<CategoryState>, order, at: finiteOr(raw.at, 0) },
    ]);
  }
  return Object.fromEntries(entries);
}

function restoredHouseholdAccount(value: unknown): HouseholdAccount | null {
  if (!isObject(value)) return null;
  const { account, device, at } = value;
  if (typeof account !== "string" || account.length > MAX_ACCOUNT_KEY) return null;
  if (typeof device !== "string" || !isFiniteNumber(at)) return null;
  return { account, device: device.slice(0, MAX_DEVICE_NAME), at };
}

function restoredPin(value: unknown): ParentalPin | undefined {
  if (!isObject(value)) return undefined;
  const { hash, at } = value;
  return typeof hash === "string" && PIN_HASH.test(hash) && isFiniteNumber(at)
    ? { hash, at }
    : undefined;
}

function restoredCatalogChoices(saved: Json, current: AppData): Partial<AppData> {
  const sorts = objectOr(saved.catalogSort);
  const filters = objectOr(saved.catalogFilters);
  const catalogSort = { ...current.catalogSort };
  const catalogFilters = { ...current.catalogFilters };
  for (const kind of ["movies", "series"] as const) {
    const sort = oneOf(sorts[kind], SORTS);
    if (sort) catalogSort[kind] = sort;
    const filter = normaliseCatalogFilter(filters[kind]);
    if (filter !== EMPTY_FILTER) catalogFilters[kind] = filter;
  }
  return { catalogSort, catalogFilters };
}

/** The settings of a saved document, as fields to set on the state. */
export function restoredSettings(
  saved: Json,
  current: AppData,
  options: SettingsOptions,
): Partial<AppData> {
  const densities = options.compactAllowed
    ? (["auto", "large", "xlarge", "compact"] as const)
    : (["auto", "large", "xlarge"] as const);
  const settings: Partial<AppData> = {
    displayDensity: oneOf(saved.displayDensity, densities) ?? "auto",
    ...restoredCatalogChoices(saved, current),
  };

  const preference = oneOf(saved.playbackPreference, ["integrated", "external", "auto"] as const);
  if (preference && (saved.playbackChosen === true || preference !== "integrated"))
    settings.playbackPreference = preference;
  const bufferSize = oneOf(saved.bufferSize, ["low", "normal", "large", "xlarge"] as const);
  if (bufferSize) settings.bufferSize = bufferSize;
  const hours = oneOf(saved.stillWatchingHours, [0, 2, 3, 4] as const);
  if (hours !== undefined) settings.stillWatchingHours = hours;
  const startScreen = oneOf(saved.startScreen, ["usual", "lastChannel"] as const);
  if (startScreen) settings.startScreen = startScreen;
  if (typeof saved.groupQualities === "boolean") settings.groupQualities = saved.groupQualities;

  if (saved.contentLanguages === null || Array.isArray(saved.contentLanguages)) {
    settings.contentLanguages =
      saved.contentLanguages === null
        ? null
        : saved.contentLanguages
            .filter(
              (code): code is string => typeof code === "string" && CONTENT_LANGUAGE.test(code),
            )
            .slice(0, MAX_CONTENT_LANGUAGES);
    settings.unlabelledCategories = saved.unlabelledCategories !== false;
  }

  const at = objectOr(saved.settingsAt);
  settings.settingsAt = { languages: finiteOr(at.languages, 0), sort: finiteOr(at.sort, 0) };
  settings.removedAccounts = lastEntries(saved.removedAccounts, MAX_REMOVED_ACCOUNTS, (key, raw) =>
    key.length <= MAX_ACCOUNT_KEY && isFiniteNumber(raw) ? raw : undefined,
  );
  settings.householdAccount = restoredHouseholdAccount(saved.householdAccount);

  const source = saved.source;
  settings.quickStartDone =
    saved.quickStartDone === true ||
    (saved.quickStartDone === undefined &&
      typeof source === "string" &&
      source !== "" &&
      source !== "demo");

  const categoryPrefs = restoredCategoryPrefs(saved.categoryPrefs);
  if (categoryPrefs) settings.categoryPrefs = categoryPrefs;
  const pin = restoredPin(saved.parentalPin);
  if (pin) settings.parentalPin = pin;
  return settings;
}
