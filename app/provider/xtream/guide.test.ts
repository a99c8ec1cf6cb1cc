import { describe, expect, it } from "vitest";
import { decodeGuideText, readGuideEvents } from "./guide";

const b64 = (text: string) => Buffer.from(text, "utf8").toString("base64");

describe("guide text decoding", () => {
  it.each([
    [b64("Le Journal de 20h"), "Le Journal de 20h"],
    [b64("Été à Zürich — ça"), "Été à Zürich — ça"],
    [b64("Line\tone\r\ntwo"), "Line\tone\r\ntwo"],
    ["Le Journal", "Le Journal"],
    ["News", "News"],
    ["abcd", "abcd"],
    [
      Buffer.from([0xc3, 0x28, 0x41]).toString("base64"),
      Buffer.from([0xc3, 0x28, 0x41]).toString("base64"),
    ],
    [b64("bell\u0007"), b64("bell\u0007")],
    [b64("x\u0085"), b64("x\u0085")],
    ["SGVsbG8", "SGVsbG8"],
    ["", ""],
    [null, ""],
    [42, ""],
  ])("%j → %j", (input, expected) => {
    expect(decodeGuideText(input)).toBe(expected);
  });
});

describe("guide events", () => {
  it("keeps valid events, sorted by start, with decoded texts and archive marks", () => {
    const events = readGuideEvents({
      epg_listings: [
        {
          id: "9",
          title: b64("Second"),
          description: b64("D2"),
          start_timestamp: "2000",
          stop_timestamp: "3000",
          has_archive: 1,
        },
        { title: "Plain", start_timestamp: 1000, end_timestamp: 2000, has_archive: "0" },
        { id: 3, title: b64("Bad"), start_timestamp: 3000, stop_timestamp: 3000 },
        { id: 4, start_timestamp: "soon", stop_timestamp: 5000 },
        { id: 5, start_timestamp: 5000 },
        "junk",
        {
          id: 6,
          title: b64("Third"),
          start_timestamp: 4000,
          stop_timestamp: 4500,
          has_archive: "1",
        },
      ],
    });
    expect(events).toEqual([
      {
        id: "1",
        title: "Plain",
        description: "",
        start_timestamp: 1000,
        stop_timestamp: 2000,
        has_archive: false,
      },
      {
        id: "9",
        title: "Second",
        description: "D2",
        start_timestamp: 2000,
        stop_timestamp: 3000,
        has_archive: true,
      },
      {
        id: "6",
        title: "Third",
        description: "",
        start_timestamp: 4000,
        stop_timestamp: 4500,
        has_archive: true,
      },
    ]);
  });

  it.each([null, [], {}, { epg_listings: {} }])("reads %j as no events", (response) => {
    expect(readGuideEvents(response)).toEqual([]);
  });
});
