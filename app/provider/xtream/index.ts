export { XtreamClient, type CatalogListAction, type XtreamClientOptions } from "./client";
export type { ProgressListener, TransferProgress } from "./body";
export { decodeChunks } from "./body";
export {
  ACCOUNT_REFUSED,
  INVALID_BASE_URL,
  INVALID_SERIES_DETAILS,
  INVALID_STREAM,
  LOAD_FAILED,
  UNEXPECTED_RESPONSE,
  abortError,
  isAbortError,
} from "./errors";
export type { HttpFetch, HttpRequestInit, HttpResponse } from "./http";
export {
  catchUpStart,
  outputFormats,
  streamUrlFor,
  type OutputFormats,
  type PlayableItem,
} from "./helpers";
export {
  normaliseSeriesCategories,
  normaliseSeriesList,
  repairCategories,
  repairStreams,
} from "./listRepair";
export { normaliseTrailer, readItemMetadata } from "./metadata";
export { readSeriesDetails } from "./seriesDetails";
export { decodeGuideText, readGuideEvents } from "./guide";
export { normaliseBaseUrl } from "./baseUrl";
export {
  normaliseProfileInput,
  parseSubscriptionLink,
  type ProfileInput,
} from "./subscriptionLink";
export type { Credentials } from "./urls";
