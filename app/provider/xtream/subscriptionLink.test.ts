import { describe, expect, it } from "vitest";
import { INVALID_BASE_URL } from "./errors";
import { normaliseProfileInput, parseSubscriptionLink } from "./subscriptionLink";

describe("subscription links", () => {
  it.each([
    [
      "http://tv.example:8080/get.php?username=jo&password=se%20cret&type=m3u_plus&output=ts",
      { baseUrl: "http://tv.example:8080", username: "jo", password: "se cret" },
    ],
    [
      "  tv.example/iptv/player_api.php/?username=%20jo%20&password=%20p%20 ",
      { baseUrl: "http://tv.example/iptv", username: "jo", password: " p " },
    ],
    [
      "HTTPS://TV.example/get.php?password=p&username=u#x",
      { baseUrl: "https://tv.example", username: "u", password: "p" },
    ],
  ])("reads %s", (text, expected) => {
    expect(parseSubscriptionLink(text)).toEqual(expected);
  });

  it.each([
    "http://tv.example/list.m3u?username=u&password=p",
    "http://tv.example/get.php?username=u",
    "http://tv.example/get.php?username=%20&password=p",
    "http://tv.example/get.php?username=u&password=",
    "http://tv.example/get.php/extra?username=u&password=p",
    "http://tv.example/get.phpx?username=u&password=p",
    "ftp://tv.example/get.php?username=u&password=p",
    "http://a:b@tv.example/get.php?username=u&password=p",
    "get.php?username=u&password=p",
    "http://[bad/get.php?username=u&password=p",
    "",
  ])("gives nothing for %j", (text) => {
    expect(parseSubscriptionLink(text)).toBeUndefined();
  });
});

describe("subscription form", () => {
  it("trims, adds a scheme and normalises the address, leaving the password alone", () => {
    expect(
      normaliseProfileInput({
        name: "  Salon ",
        baseUrl: " tv.example:8080/player_api.php ",
        username: " jo ",
        password: " pw ",
      }),
    ).toEqual({
      name: "Salon",
      baseUrl: "http://tv.example:8080",
      username: "jo",
      password: " pw ",
    });
  });

  it("keeps other form fields and lets address errors through", () => {
    const input = {
      name: "n",
      baseUrl: "https://x.example/",
      username: "u",
      password: "p",
      id: "7",
    };
    expect(normaliseProfileInput(input)).toEqual({ ...input, baseUrl: "https://x.example" });
    expect(() => normaliseProfileInput({ ...input, baseUrl: "ftp://x.example" })).toThrow(
      INVALID_BASE_URL,
    );
  });
});
