import { describe, expect, it } from "vitest";
import { scrubCredentials } from "./scrub";

const scrubbed = (text: string, username: string, password: string) =>
  (scrubCredentials({ items: [text] }, { username, password }) as { items: string[] }).items
    .length === 0;

describe("credential scrub", () => {
  it.each([
    // Stream and logo addresses carrying the credentials in a path or a query.
    ["http://host/live/user1/secret/1.ts", "user1", "secret", true],
    ["/movie/user1/xx/7.mp4", "user1", "xx", true],
    ["http://host/get.php?username=user1&type=m3u", "user1", "zz", true],
    ["http://host/img.png?password=secret", "nobody", "secret", true],
    // URI-encoded spellings of both.
    ["http://host/live/j%40ne/p/1.ts", "j@ne", "p", true],
    ["http://host/x?pw=p%40ss%2Fword", "u", "p@ss/word", true],
    // A password of one or two characters is not a needle on its own…
    ["http://host/logos/ab.png", "u", "ab", false],
    // …but from three characters on, any address containing it goes.
    ["http://host/logos/tv1.png", "u", "tv1", true],
    // Ordinary texts stay, even when they contain the password or the user name.
    ["Canal tv1 Sport", "u", "tv1", false],
    ["Saison 2024/2025", "u", "2024", false],
    ["Un film avec user1 dedans", "user1", "zzz", false],
    // Address-like forms outside a full address still go.
    ["stream: /user1/ ", "user1", "zzz", true],
    ["login username=user1", "user1", "zzz", true],
  ])("%s (user %s, password %s) dropped: %s", (text, username, password, dropped) => {
    expect(scrubbed(text, username, password)).toBe(dropped);
  });

  it("drops list elements and object members, keeps numbers, booleans and null", () => {
    const catalog = {
      kind: "live",
      items: [
        {
          stream_id: 1,
          name: "Une chaîne",
          direct_source: "http://h/live/bob/hunter2/1.ts",
          tv_archive: 0,
          adult: false,
          epg_channel_id: null,
          logos: ["http://h/a.png", "http://h/bob/hunter2/b.png"],
        },
        "http://h/live/bob/hunter2/2.ts",
      ],
    };
    expect(scrubCredentials(catalog, { username: "bob", password: "hunter2" })).toEqual({
      kind: "live",
      items: [
        {
          stream_id: 1,
          name: "Une chaîne",
          tv_archive: 0,
          adult: false,
          epg_channel_id: null,
          logos: ["http://h/a.png"],
        },
      ],
    });
    expect(catalog.items).toHaveLength(2); // the data on screen is not touched
  });
});
