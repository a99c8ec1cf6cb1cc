// The data fields of the application state and their initial values.
import type {
  AccountInfo,
  Category,
  ChannelGuide,
  LiveStream,
  Movie,
  Series,
} from "../provider/types";
import { closedPlayer, type Player } from "./player";
import type {
  BufferSize,
  CatalogFilter,
  CatalogSort,
  CategoryPrefs,
  Density,
  Dict,
  HouseholdAccount,
  Locale,
  ParentalPin,
  PictureMode,
  PlaybackPreference,
  Profile,
  Source,
  StartScreen,
  StillWatchingHours,
  View,
  Viewer,
} from "./records";
import { emptyViewerData, type ViewerData } from "./viewerData";

export type SeriesNewsKind = "episode" | "season";
/** Series id to what is new in it, newest modification first. */
export type SeriesNews = ReadonlyMap<number, SeriesNewsKind>;

export interface AppData extends ViewerData {
  // Source and accounts
  source: Source | null;
  profiles: Profile[];
  activeProfileId: string | null;
  householdAccount: HouseholdAccount | null;
  /** Account key to removal time; at most 50. */
  removedAccounts: Dict<number>;
  accountInfo: AccountInfo | null;

  // Household
  viewers: Viewer[];
  activeViewerId: string;
  viewerData: Dict<ViewerData>;

  // Settings
  displayDensity: Density;
  playbackPreference: PlaybackPreference;
  bufferSize: BufferSize;
  stillWatchingHours: StillWatchingHours;
  startScreen: StartScreen;
  groupQualities: boolean;
  catalogSort: { movies: CatalogSort; series: CatalogSort };
  catalogFilters: { movies: CatalogFilter; series: CatalogFilter };
  contentLanguages: string[] | null;
  unlabelledCategories: boolean;
  settingsAt: { languages: number; sort: number };
  categoryPrefs: Dict<CategoryPrefs>;
  parentalPin: ParentalPin | null;
  quickStartDone: boolean;
  locale: Locale;
  pictureMode: PictureMode;

  // Catalog and playback (not saved, except an imported playlist)
  liveCategories: Category[];
  liveStreams: LiveStream[];
  selectedCategoryId: string | null;
  filteredStreams: LiveStream[];
  movieCategories: Category[];
  movies: Movie[];
  selectedMovieCategoryId: string | null;
  filteredMovies: Movie[];
  seriesCategories: Category[];
  series: Series[];
  selectedSeriesCategoryId: string | null;
  filteredSeries: Series[];
  /** Stream id to its programme guide. */
  epgData: Dict<ChannelGuide>;
  seriesNews: SeriesNews;
  view: View;
  player: Player;
}

/** The one empty news map, so that "no news" keeps its identity across resets. */
export const NO_SERIES_NEWS: SeriesNews = new Map();

/** The one empty catalog filter. */
export const EMPTY_FILTER: CatalogFilter = Object.freeze({});

export const MAIN_VIEWER_ID = "main";

export function defaultMainViewer(): Viewer {
  return { id: MAIN_VIEWER_ID, name: "", color: 0, kids: false, at: 0 };
}

export interface InitialOptions {
  /** The interface language chosen from the system languages. */
  locale?: Locale;
  /** Windows starts with the automatic player choice, other systems with the in-window one. */
  windows?: boolean;
}

export function initialPlaybackPreference(options: InitialOptions): PlaybackPreference {
  return options.windows ? "auto" : "integrated";
}

export type CatalogFields = Pick<
  AppData,
  | "accountInfo"
  | "liveCategories"
  | "liveStreams"
  | "filteredStreams"
  | "movieCategories"
  | "movies"
  | "filteredMovies"
  | "seriesCategories"
  | "series"
  | "filteredSeries"
  | "epgData"
  | "selectedCategoryId"
  | "selectedMovieCategoryId"
  | "selectedSeriesCategoryId"
  | "seriesNews"
>;

/** The catalog emptied, as when the source or the subscription changes. */
export function resetCatalog(): CatalogFields {
  return {
    accountInfo: null,
    liveCategories: [],
    liveStreams: [],
    filteredStreams: [],
    movieCategories: [],
    movies: [],
    filteredMovies: [],
    seriesCategories: [],
    series: [],
    filteredSeries: [],
    epgData: {},
    selectedCategoryId: null,
    selectedMovieCategoryId: null,
    selectedSeriesCategoryId: null,
    seriesNews: NO_SERIES_NEWS,
  };
}

export function initialCatalogSettings(): Pick<
  AppData,
  "catalogSort" | "catalogFilters" | "settingsAt"
> {
  return {
    catalogSort: { movies: "provider", series: "provider" },
    catalogFilters: { movies: EMPTY_FILTER, series: EMPTY_FILTER },
    settingsAt: { languages: 0, sort: 0 },
  };
}

export function initialAppData(options: InitialOptions = {}): AppData {
  return {
    source: null,
    profiles: [],
    activeProfileId: null,
    householdAccount: null,
    removedAccounts: {},

    viewers: [defaultMainViewer()],
    activeViewerId: MAIN_VIEWER_ID,
    viewerData: {},
    ...emptyViewerData(),

    displayDensity: "auto",
    playbackPreference: initialPlaybackPreference(options),
    bufferSize: "normal",
    stillWatchingHours: 3,
    startScreen: "usual",
    groupQualities: true,
    ...initialCatalogSettings(),
    contentLanguages: null,
    unlabelledCategories: true,
    categoryPrefs: {},
    parentalPin: null,
    quickStartDone: false,
    locale: options.locale ?? "fr",
    pictureMode: "fit",

    ...resetCatalog(),
    view: "home",
    player: closedPlayer(),
  };
}
