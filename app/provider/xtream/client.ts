import type {
  AccountInfo,
  Category,
  ChannelGuide,
  EpgEvent,
  ItemMetadata,
  LiveStream,
  Movie,
  Series,
  SeriesDetails,
} from "../types";
import { readAccountInfo } from "./account";
import { normaliseBaseUrl } from "./baseUrl";
import { decodeChunks, type ProgressListener } from "./body";
import { LOAD_FAILED, UNEXPECTED_RESPONSE } from "./errors";
import { readGuideEvents } from "./guide";
import { defaultFetch, type HttpFetch } from "./http";
import {
  normaliseSeriesCategories,
  normaliseSeriesList,
  repairCategories,
  repairStreams,
} from "./listRepair";
import { readItemMetadata } from "./metadata";
import { DEFAULT_TIME_LIMITS, fetchBody, type TimeLimits } from "./request";
import { readSeriesDetails } from "./seriesDetails";
import {
  apiUrl,
  streamUrl,
  timeshiftUrl,
  type ApiParams,
  type Credentials,
  type StreamKind,
} from "./urls";

export interface XtreamClientOptions {
  /** Performs the requests; the host's HTTP client unless given. */
  fetch?: HttpFetch;
  /** Time limits; tests shorten them. */
  limits?: Partial<TimeLimits>;
}

/** The whole-catalog lists the catalog loader downloads as raw bytes. */
export type CatalogListAction = "get_live_streams" | "get_vod_streams" | "get_series";

/**
 * A portal's JSON interface and stream addresses for one subscription. Holds no state
 * beyond its credentials: make one wherever needed, run any number of requests at once.
 */
export class XtreamClient implements Credentials {
  readonly baseUrl: string;
  readonly username: string;
  readonly password: string;
  readonly #fetch: HttpFetch;
  readonly #limits: TimeLimits;

  constructor(
    baseUrl: string,
    username: string,
    password: string,
    options: XtreamClientOptions = {},
  ) {
    this.baseUrl = normaliseBaseUrl(baseUrl);
    this.username = username;
    this.password = password;
    this.#fetch = options.fetch ?? defaultFetch;
    this.#limits = { ...DEFAULT_TIME_LIMITS, ...options.limits };
  }

  url(action?: string, params?: ApiParams): string {
    return apiUrl(this, action, params);
  }

  streamUrl(kind: StreamKind, id: number, extension: string): string {
    return streamUrl(this, kind, id, extension);
  }

  liveStreamUrl(streamId: number, extension = "ts"): string {
    return streamUrl(this, "live", streamId, extension);
  }

  movieStreamUrl(streamId: number, extension = "mp4"): string {
    return streamUrl(this, "movie", streamId, extension);
  }

  seriesStreamUrl(episodeId: number, extension = "mp4"): string {
    return streamUrl(this, "series", episodeId, extension);
  }

  timeshiftUrl(
    streamId: number,
    start: number,
    stop: number,
    timeZone?: string,
    extension = "ts",
  ): string {
    return timeshiftUrl(this, streamId, start, stop, timeZone, extension);
  }

  /** Fails with "Compte refusé, expiré ou inactif." unless the account is authorised and active. */
  async getAccountInfo(signal?: AbortSignal): Promise<AccountInfo> {
    return readAccountInfo(await this.#json(undefined, {}, signal));
  }

  async getLiveCategories(signal?: AbortSignal): Promise<Category[]> {
    return repairCategories(await this.#list("get_live_categories", {}, signal));
  }

  async getMovieCategories(signal?: AbortSignal): Promise<Category[]> {
    return repairCategories(await this.#list("get_vod_categories", {}, signal));
  }

  async getSeriesCategories(signal?: AbortSignal): Promise<Category[]> {
    return normaliseSeriesCategories(await this.#list("get_series_categories", {}, signal));
  }

  async getLiveStreams(categoryId?: string, signal?: AbortSignal): Promise<LiveStream[]> {
    return repairStreams<LiveStream>(
      await this.#list("get_live_streams", byCategory(categoryId), signal),
    );
  }

  async getMovies(categoryId?: string, signal?: AbortSignal): Promise<Movie[]> {
    return repairStreams<Movie>(
      await this.#list("get_vod_streams", byCategory(categoryId), signal),
    );
  }

  async getSeries(categoryId?: string, signal?: AbortSignal): Promise<Series[]> {
    return normaliseSeriesList(await this.#list("get_series", byCategory(categoryId), signal));
  }

  /** The raw body of a whole-catalog list, with progress reports; the caller decodes it. */
  fetchBytes(
    action: CatalogListAction,
    onProgress: ProgressListener,
    signal?: AbortSignal,
  ): Promise<Uint8Array[]> {
    return fetchBody(this.#fetch, this.#limits, this.url(action), { signal, onProgress });
  }

  async getSeriesInfo(seriesId: number, signal?: AbortSignal): Promise<SeriesDetails> {
    return readSeriesDetails(await this.#json("get_series_info", { series_id: seriesId }, signal));
  }

  async getVodInfo(vodId: number, signal?: AbortSignal): Promise<ItemMetadata> {
    return readItemMetadata(await this.#json("get_vod_info", { vod_id: vodId }, signal));
  }

  async getEpg(streamId: number, limit = 10, signal?: AbortSignal): Promise<ChannelGuide> {
    const response = await this.#json("get_short_epg", { stream_id: streamId, limit }, signal);
    return { channel_id: String(streamId), events: readGuideEvents(response) };
  }

  /** Past and coming programmes of a channel, with their catch-up marks. */
  async getArchive(streamId: number, signal?: AbortSignal): Promise<EpgEvent[]> {
    return readGuideEvents(
      await this.#json("get_simple_data_table", { stream_id: streamId }, signal),
    );
  }

  async #json(
    action: string | undefined,
    params: ApiParams,
    signal?: AbortSignal,
  ): Promise<unknown> {
    const chunks = await fetchBody(this.#fetch, this.#limits, this.url(action, params), { signal });
    try {
      return JSON.parse(decodeChunks(chunks));
    } catch {
      throw new Error(LOAD_FAILED);
    }
  }

  async #list(action: string, params: ApiParams, signal?: AbortSignal): Promise<unknown[]> {
    const response = await this.#json(action, params, signal);
    if (!Array.isArray(response)) throw new Error(UNEXPECTED_RESPONSE);
    return response;
  }
}

function byCategory(categoryId: string | undefined): ApiParams {
  return categoryId === undefined ? {} : { category_id: categoryId };
}
