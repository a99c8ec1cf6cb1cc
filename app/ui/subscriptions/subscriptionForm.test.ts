import { describe, expect, it } from "vitest";
import type { Profile } from "../../state/records";
import { accountKey } from "../../state/rules/accountKey";
import { accountMove } from "./accountMove";
import { EMPTY_FORM, canSave, expirySeconds, profileToSave, withAddress } from "./subscriptionForm";

const link = "http://tv.example.net:8080/get.php?username=jane&password=p%40ss&type=m3u_plus";

describe("subscription form", () => {
  it("fills address, user name, password and name from a pasted provider link", () => {
    expect(withAddress(EMPTY_FORM, link, false)).toEqual({
      name: "tv.example.net",
      baseUrl: "http://tv.example.net:8080",
      username: "jane",
      password: "p@ss",
    });
    // A name already typed stays; typing one character at a time is not a paste.
    expect(withAddress({ ...EMPTY_FORM, name: "Maison" }, link, false).name).toBe("Maison");
    const typed = { ...EMPTY_FORM, baseUrl: link.slice(0, -1) };
    expect(withAddress(typed, link, false)).toEqual({ ...EMPTY_FORM, baseUrl: link });
    // …until the field is left.
    expect(withAddress(typed, link, true).username).toBe("jane");
  });

  it.each([
    [{ name: "M", baseUrl: "h", username: "u", password: "p" }, true],
    [{ name: " ", baseUrl: "h", username: "u", password: "p" }, false],
    [{ name: "M", baseUrl: "h", username: " ", password: "p" }, false],
    [{ name: "M", baseUrl: "h", username: "u", password: "" }, false],
    [{ name: "M", baseUrl: "h", username: "u", password: " " }, true],
  ])("%j can be saved: %s", (values, expected) => {
    expect(canSave(values)).toBe(expected);
  });

  it("stores an address without scheme with http:// and refuses an unusable one", () => {
    const values = {
      name: " Maison ",
      baseUrl: "tv.example.net:8080/",
      username: " jane ",
      password: " x",
    };
    expect(profileToSave(values, undefined, 5, () => "id-1")).toEqual({
      id: "id-1",
      createdAt: 5,
      name: "Maison",
      baseUrl: "http://tv.example.net:8080",
      username: "jane",
      password: " x",
    });
    expect(profileToSave({ ...values, baseUrl: "ftp://nowhere" }, undefined, 5)).toBeNull();
  });

  it("keeps id and creation time on an edit and stamps it", () => {
    const existing: Profile = {
      id: "a",
      name: "A",
      baseUrl: "http://x",
      username: "u",
      password: "p",
      createdAt: 1,
    };
    expect(profileToSave({ ...existing, name: "B" }, existing, 9)).toMatchObject({
      id: "a",
      createdAt: 1,
      name: "B",
      updatedAt: 9,
    });
  });

  it.each([
    [{ exp_date: "1767225600" }, 1767225600],
    [{ exp_date: null }, null],
    [{}, null],
    [{ exp_date: "" }, null],
  ])("expiry of %j is %s", (info, expected) => {
    expect(expirySeconds({ status: "Active", ...info })).toBe(expected);
  });
});

describe("account move on an edit", () => {
  const before: Profile = {
    id: "a",
    name: "A",
    baseUrl: "http://old",
    username: "u",
    password: "p",
    createdAt: 1,
  };
  const after = { ...before, baseUrl: "http://new" };
  const prefs = (at: number) => ({ states: {}, order: [], at });

  it("copies preferences the new key lacks and moves the household account", () => {
    const from = accountKey(before);
    const to = accountKey(after);
    const move = accountMove(
      {
        categoryPrefs: {
          [`${from}|live`]: prefs(1),
          [`${from}|movies`]: prefs(2),
          [`${to}|movies`]: prefs(3),
          [`other|live`]: prefs(4),
        },
        householdAccount: { account: from, device: "TV salon", at: 1 },
      },
      before,
      after,
      77,
    );
    expect(move).toEqual({
      prefs: { [`${to}|live`]: prefs(1) },
      household: { account: to, device: "", at: 77 },
    });
  });

  it("does nothing when the account key stays (a new name or password)", () => {
    const state = { categoryPrefs: {}, householdAccount: null };
    expect(accountMove(state, before, { ...before, name: "B", password: "q" }, 1)).toBeNull();
  });
});
