// The named actions of the application state. Screens, loaders and playback change the state
// only through these; each computes its new values from the current state in one update.
import type {
  AccountInfo,
  Category,
  ChannelGuide,
  EpgEvent,
  LiveStream,
  Movie,
  Series,
} from "../../provider/types";
import type { AppData, SeriesNews } from "../appData";
import type { Player } from "../player";
import type {
  BufferSize,
  CatalogFilter,
  CatalogSort,
  CategoryPrefs,
  Density,
  Locale,
  ParentalPin,
  PictureMode,
  PlaybackPreference,
  Profile,
  SeriesSeenEntry,
  StartScreen,
  StillWatchingHours,
  View,
  Viewer,
  VodKind,
  Dict,
} from "../records";
import type { ResumeMeta } from "../rules/resume";

/** The demonstration catalog, loaded in the background when the demonstration source is chosen. */
export interface DemoCatalog {
  liveCategories: Category[];
  liveStreams: LiveStream[];
  epgData: Dict<ChannelGuide>;
  movieCategories: Category[];
  movies: Movie[];
  seriesCategories: Category[];
  series: Series[];
}

export interface TrackChange {
  audio?: string | null;
  subtitles?: string | null;
  forgetSeries?: boolean;
}

export interface SimpleSetters {
  setDisplayDensity(value: Density): void;
  setPlaybackPreference(value: PlaybackPreference): void;
  setPictureMode(value: PictureMode): void;
  setParentalPin(value: ParentalPin | null): void;
  setBufferSize(value: BufferSize): void;
  setStillWatchingHours(value: StillWatchingHours): void;
  setStartScreen(value: StartScreen): void;
  setGroupQualities(value: boolean): void;
  setQuickStartDone(value: boolean): void;
  setAccountInfo(value: AccountInfo | null): void;
  setProfiles(value: Profile[]): void;
  setLiveCategories(value: Category[]): void;
  setMovieCategories(value: Category[]): void;
  setSeriesCategories(value: Category[]): void;
  /** Shallow merge into the player record. */
  setPlayer(change: Partial<Player>): void;
}

export interface ProfileActions {
  setActiveProfile(id: string | null): void;
  /** The user's explicit choice of subscription, which the household follows. */
  activateProfile(id: string): void;
  addProfile(profile: Profile): void;
  updateProfile(profile: Profile): void;
  removeProfile(id: string, when?: number): void;
  importPlaylist(streams: LiveStream[], categories: Category[]): void;
  /** Resolves once the demonstration catalog is stored (or dropped because the source changed). */
  loadDemoData(): Promise<void>;
  clearData(): void;
}

export interface CatalogActions {
  setLiveStreams(list: LiveStream[]): void;
  setMovies(list: Movie[]): void;
  setSeries(list: Series[]): void;
  setSelectedCategoryId(id: string | null): void;
  setSelectedMovieCategoryId(id: string | null): void;
  setSelectedSeriesCategoryId(id: string | null): void;
  setEpgData(streamId: number, data: ChannelGuide): void;
  setSeriesNews(map: SeriesNews): void;
  setView(view: View): void;
}

export interface ViewerDataActions {
  toggleFavorite(streamId: number): void;
  toggleMovieFavorite(id: number): void;
  toggleSeriesFavorite(id: number): void;
  setFavorites(list: number[]): void;
  addToHistory(streamId: number): void;
  addToMovieHistory(id: number): void;
  addToSeriesHistory(id: number): void;
  setHistory(list: number[]): void;
  saveResumePosition(key: string, time: number, duration: number, meta?: ResumeMeta): void;
  setTrackLanguages(audio: string | null, subtitles: string | null): void;
  setViewerTracks(viewerId: string, change: TrackChange): void;
  /** The track choice of one series, as the player last reported or the viewer chose it. */
  rememberSeriesTracks(
    seriesId: number,
    change: { audio?: string; subtitles?: string | null },
  ): void;
  rememberMovieVersion(groupKey: string, id: number, tags: string): void;
  rememberSeriesVersion(groupKey: string, id: number, tags: string): void;
  keepReplay(
    streamId: number,
    programme: Pick<EpgEvent, "title" | "start_timestamp" | "stop_timestamp">,
    until: number,
  ): void;
  forgetKeptReplay(key: string): void;
  noteSeriesSeen(entries: Dict<SeriesSeenEntry>, tracked?: ReadonlySet<string>): void;
}

export interface HouseholdActions {
  switchViewer(id: string): void;
  saveViewer(viewer: Viewer): void;
  removeViewer(id: string): void;
}

export interface SettingsActions {
  setCategoryPrefs(key: string, prefs: CategoryPrefs): void;
  setCatalogFilter(kind: VodKind, filter: CatalogFilter): void;
  setCatalogSort(kind: VodKind, sort: CatalogSort): void;
  setContentLanguages(languages: string[] | null, unlabelled: boolean): void;
  setLocale(locale: Locale): void;
}

export interface PlayerActions {
  playStream(stream: Pick<LiveStream, "name" | "stream_id">, url: string): void;
  stopPlayback(): void;
  setPlayerError(message: string | null): void;
}

export interface SyncActions {
  /** Merges received data (or a switched viewer's data) and recomputes the filtered lists. */
  applySyncPatch(patch: Partial<AppData>): void;
}

export type AppActions = SimpleSetters &
  ProfileActions &
  CatalogActions &
  ViewerDataActions &
  HouseholdActions &
  SettingsActions &
  PlayerActions &
  SyncActions;

export type AppState = AppData & AppActions;
