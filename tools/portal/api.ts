// player_api.php and get.php.

import type { IncomingMessage, ServerResponse } from "node:http";
import { findAccount, serverInfo, userInfo, type Account } from "./accounts";
import type { Catalog } from "./catalog";
import { seriesInfo, vodInfo } from "./details";
import type { Faults } from "./faults";
import { fullGuide, shortGuide } from "./guide";
import { categoryRecords, type ListCache, type ListKind } from "./lists";
import { sendBody, sendJson } from "./respond";

export interface ApiContext {
  catalog: Catalog;
  lists: ListCache;
  accounts: Account[];
  timeZone: string;
  /** The portal's own address, for addresses it hands out. */
  origin: string;
  port: number;
}

const LIST_ACTIONS: Record<string, ListKind> = {
  get_live_streams: "live",
  get_vod_streams: "movies",
  get_series: "series",
};

const REFUSED = { user_info: { auth: 0 } };

function nowSeconds(): number {
  return Math.floor(Date.now() / 1000);
}

function idParam(query: URLSearchParams, name: string): number {
  const value = query.get(name) ?? "";
  return /^[0-9]+$/.test(value) ? Number(value) : -1;
}

export async function handleApi(
  context: ApiContext,
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
  query: URLSearchParams,
): Promise<void> {
  const { catalog } = context;
  const account = findAccount(context.accounts, query.get("username"), query.get("password"));
  const action = query.get("action");
  const now = nowSeconds();
  const json = (value: unknown) => sendJson(request, response, faults, value);

  if (!account) return json(REFUSED);
  if (action === null) {
    return json({
      user_info: userInfo(account, now),
      server_info: serverInfo(
        new URL(context.origin).hostname,
        context.port,
        context.timeZone,
        now,
      ),
    });
  }
  if (account.status !== "Active") return json(REFUSED);
  if (faults.notArray) return json({ error: "Unexpected" });

  const listKind = LIST_ACTIONS[action];
  if (listKind) {
    const categoryId = query.get("category_id") ?? undefined;
    return sendBody(
      request,
      response,
      faults,
      "application/json",
      context.lists.body(listKind, categoryId),
    );
  }
  switch (action) {
    case "get_live_categories":
      return json(categoryRecords(catalog.liveCategories));
    case "get_vod_categories":
      return json(categoryRecords(catalog.movieCategories));
    case "get_series_categories":
      return json(categoryRecords(catalog.seriesCategories));
    case "get_vod_info": {
      const index = catalog.filmIndex(idParam(query, "vod_id"));
      return json(index === undefined ? { info: [], movie_data: [] } : vodInfo(catalog, index));
    }
    case "get_series_info": {
      const index = catalog.seriesIndex(idParam(query, "series_id"));
      return json(
        index === undefined ? { seasons: [], info: [], episodes: [] } : seriesInfo(catalog, index),
      );
    }
    case "get_short_epg": {
      const id = idParam(query, "stream_id");
      const asked = idParam(query, "limit");
      const limit = asked >= 1 ? Math.min(asked, 100) : 4;
      const known = id >= 1 && id <= catalog.sizes.channels;
      return json(known ? shortGuide(catalog, id, limit, now) : { epg_listings: [] });
    }
    case "get_simple_data_table": {
      const id = idParam(query, "stream_id");
      const known = id >= 1 && id <= catalog.sizes.channels;
      return json(known ? fullGuide(catalog, id, now) : { epg_listings: [] });
    }
    default:
      return json([]);
  }
}

/** get.php: the live channels as an M3U playlist, as portals offer it. */
export async function handlePlaylist(
  context: ApiContext,
  request: IncomingMessage,
  response: ServerResponse,
  faults: Faults,
  query: URLSearchParams,
): Promise<void> {
  const account = findAccount(context.accounts, query.get("username"), query.get("password"));
  if (!account || account.status !== "Active") {
    response.writeHead(401).end();
    return;
  }
  const extension = query.get("output") === "m3u8" || query.get("output") === "hls" ? "m3u8" : "ts";
  const credentials = `${encodeURIComponent(account.username)}/${encodeURIComponent(account.password)}`;
  const groups = new Map(
    context.catalog.liveCategories.map((c) => [c.category_id, c.category_name]),
  );
  const lines = ["#EXTM3U"];
  for (let index = 0; index < context.catalog.sizes.channels; index++) {
    const channel = context.catalog.channel(index);
    const group = groups.get(String(channel.category_id)) ?? "";
    lines.push(
      `#EXTINF:-1 tvg-id="${channel.epg_channel_id}" tvg-name="${channel.name}" tvg-logo="${channel.stream_icon}" group-title="${group}",${channel.name}`,
      `${context.origin}/live/${credentials}/${channel.stream_id}.${extension}`,
    );
  }
  await sendBody(request, response, faults, "audio/x-mpegurl", [
    Buffer.from(lines.join("\n") + "\n"),
  ]);
}
