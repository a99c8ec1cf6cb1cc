import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { parsePlaylist, playlistCategories } from "./parse";

describe("playlist parsing", () => {
  it("reads attributes, titles, numbering and groups", () => {
    const text = [
      '#EXTM3U x-tvg-url="http://epg/guide.xml"',
      '#EXTINF:-1 tvg-id="tf1.fr" tvg-name="TF1 HD" tvg-logo="http://logo/tf1.png" group-title="France",TF1',
      "http://cdn/tf1.m3u8",
      '#EXTINF:-1 group-title="News, Info" tvg-logo="",France 24, l\'info',
      "#EXTVLCOPT:http-user-agent=Mozilla",
      "",
      "http://cdn/f24.m3u8",
      '#EXTINF:-1 tvg-name="" group-title="France",Arte',
      "https://cdn/arte.m3u8",
      "#EXTINF:0,",
      "rtmp://cdn/unnamed",
      '#EXTINF:-1 group-title="",  Blank group  ',
      "http://cdn/blank",
    ].join("\r\n");
    const { channels, groups } = parsePlaylist(text);
    expect(channels).toEqual([
      {
        num: 1,
        stream_id: 1,
        name: "TF1 HD",
        stream_type: "live",
        direct_source: "http://cdn/tf1.m3u8",
        stream_icon: "http://logo/tf1.png",
        epg_channel_id: "tf1.fr",
        category_id: "m3u:France",
      },
      {
        num: 2,
        stream_id: 2,
        name: "France 24, l'info",
        stream_type: "live",
        direct_source: "http://cdn/f24.m3u8",
        stream_icon: "",
        category_id: "m3u:News, Info",
      },
      {
        num: 3,
        stream_id: 3,
        name: "Arte",
        stream_type: "live",
        direct_source: "https://cdn/arte.m3u8",
        category_id: "m3u:France",
      },
      {
        num: 4,
        stream_id: 4,
        name: "Chaîne",
        stream_type: "live",
        direct_source: "rtmp://cdn/unnamed",
      },
      {
        num: 5,
        stream_id: 5,
        name: "Blank group",
        stream_type: "live",
        direct_source: "http://cdn/blank",
        category_id: "m3u:",
      },
    ]);
    expect(groups).toEqual(["France", "News, Info", ""]);
    expect(playlistCategories(groups)).toEqual([
      { category_id: "m3u:France", category_name: "France", parent_id: 0 },
      { category_id: "m3u:News, Info", category_name: "News, Info", parent_id: 0 },
      { category_id: "m3u:", category_name: "", parent_id: 0 },
    ]);
  });

  it.each([
    [
      "stray addresses and entries without one",
      "http://a\n#EXTINF:-1,One\n#EXTINF:-1,Two\nhttp://b\n#EXTINF:-1,Three\n",
      ["Two"],
    ],
    ["the first occurrence of an attribute", '#EXTINF:-1 tvg-name="A" tvg-name="B",T\nu', ["A"]],
    ["no attribute inside a longer name", '#EXTINF:-1 xtvg-name="X",Title\nu', ["Title"]],
    [
      "a comma inside a quoted value",
      '#EXTINF:-1 tvg-logo="http://l/a,b.png",Real, Title\nu',
      ["Real, Title"],
    ],
    ["no comma at all", '#EXTINF:-1 tvg-id="x"\nu', ["Chaîne"]],
    [
      "directives and lowercase tags",
      "#extinf:-1,Lower\nu\n#EXTINF:-1,Upper\n  http://x  \n",
      ["Upper"],
    ],
    [
      "a byte-order mark and a last line without a line feed",
      "\uFEFF#EXTINF:-1,Bom\nhttp://x",
      ["Bom"],
    ],
    ["an empty text", "", []],
  ])("handles %s", (_label, text, names) => {
    expect(parsePlaylist(text).channels.map((channel) => channel.name)).toEqual(names);
  });

  it("keeps the address line unchanged apart from surrounding blanks", () => {
    const { channels } = parsePlaylist("#EXTINF:-1,X\n\t http://h/p?a=1&b=2|User-Agent=VLC \r\n");
    expect(channels[0].direct_source).toBe("http://h/p?a=1&b=2|User-Agent=VLC");
  });
});

const SHARED_PLAYLISTS = join(process.cwd(), "../shared/data/m3u");

/** An independent count: `#EXTINF` lines whose next meaningful line is an address. */
function countAddressedEntries(text: string): number {
  let count = 0;
  let pending = false;
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (/^#EXTINF:/.test(line)) pending = true;
    else if (line !== "" && !line.startsWith("#") && pending) {
      count++;
      pending = false;
    }
  }
  return count;
}

describe.skipIf(!existsSync(SHARED_PLAYLISTS))("shared real playlists", () => {
  const files = existsSync(SHARED_PLAYLISTS)
    ? readdirSync(SHARED_PLAYLISTS).filter((name) => /\.m3u8?$/.test(name))
    : [];

  it("finds the playlists", () => {
    expect(files.length).toBeGreaterThan(0);
  });

  it.each(files)("%s parses every addressed entry", (file) => {
    const text = readFileSync(join(SHARED_PLAYLISTS, file), "utf8");
    const { channels, groups } = parsePlaylist(text);
    expect(channels.length).toBe(countAddressedEntries(text));
    expect(channels.length).toBeGreaterThan(0);
    channels.forEach((channel, index) => {
      expect(channel.stream_id).toBe(index + 1);
      expect(channel.name.trim()).not.toBe("");
      expect(channel.name).not.toMatch(/^#EXTINF|tvg-|group-title=/);
      // Publishers mark dead entries with a placeholder line; it is kept as the address.
      expect(channel.direct_source).toMatch(/^[^#\s](.*\S)?$/);
    });
    const used = new Set(channels.map((channel) => channel.category_id).filter(Boolean));
    expect(playlistCategories(groups).map((category) => category.category_id)).toEqual([...used]);
  });
});

if (!existsSync(SHARED_PLAYLISTS)) {
  console.warn(`Shared playlists not found at ${SHARED_PLAYLISTS}: real-playlist tests skipped.`);
}
