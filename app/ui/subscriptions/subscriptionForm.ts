// The rules of the subscription form, apart from any screen: when it may be saved, how a
// pasted provider link fills it, and the profile it saves.
import {
  normaliseProfileInput,
  parseSubscriptionLink,
} from "../../provider/xtream/subscriptionLink";
import type { AccountInfo } from "../../provider/types";
import type { Profile } from "../../state/records";

export interface FormValues {
  name: string;
  baseUrl: string;
  username: string;
  password: string;
}

export const EMPTY_FORM: FormValues = { name: "", baseUrl: "", username: "", password: "" };

/** Shown inside the invalid-address message. */
export const EXAMPLE_SERVER = "http://exemple.com:8080";

export function formOf(profile: Profile): FormValues {
  const { name, baseUrl, username, password } = profile;
  return { name, baseUrl, username, password };
}

export function canSave(values: FormValues): boolean {
  return (
    values.name.trim() !== "" &&
    values.baseUrl.trim() !== "" &&
    values.username.trim() !== "" &&
    values.password !== ""
  );
}

/**
 * The form after the address field changed. A paste (the value grew by more than one
 * character) or leaving the field tries the value as a full provider link, which then fills
 * address, user name and password, and the name when it is still empty.
 */
export function withAddress(values: FormValues, next: string, left: boolean): FormValues {
  const pasted = next.length > values.baseUrl.length + 1;
  const changed = { ...values, baseUrl: next };
  if (!pasted && !left) return changed;
  const link = parseSubscriptionLink(next);
  if (!link) return changed;
  const filled = { ...changed, ...link };
  if (values.name.trim() === "") filled.name = new URL(link.baseUrl).hostname;
  return filled;
}

/** A random version-4 UUID, also where the page's `crypto.randomUUID` is not offered. */
export function newProfileId(): string {
  if (typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/**
 * The profile to store, or null when the address cannot be used (the form then shows the
 * invalid-address message and stays open).
 */
export function profileToSave(
  values: FormValues,
  editing: Profile | undefined,
  now: number,
  makeId: () => string = newProfileId,
): Profile | null {
  let input: FormValues;
  try {
    input = normaliseProfileInput(values);
  } catch {
    return null;
  }
  if (editing) return { ...editing, ...input, updatedAt: now };
  return { ...input, id: makeId(), createdAt: now };
}

/** The account's expiry as Unix seconds, or null when it has none. */
export function expirySeconds(info: AccountInfo): number | null {
  const value = Number(info.exp_date);
  return info.exp_date !== null && info.exp_date !== "" && Number.isFinite(value) && value > 0
    ? value
    : null;
}
