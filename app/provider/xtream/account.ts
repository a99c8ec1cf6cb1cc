import type { AccountInfo } from "../types";
import { ACCOUNT_REFUSED } from "./errors";
import { isKnownTimeZone } from "./timeZone";
import { isObject, type JsonObject } from "./values";

function numberOrText(value: unknown): number | string | undefined {
  return typeof value === "number" || typeof value === "string" ? value : undefined;
}

function copyIfSet(target: AccountInfo, key: keyof AccountInfo, value: unknown): void {
  if (value !== undefined) (target as unknown as JsonObject)[key] = value;
}

/** The account check: only an authorised, active account passes. */
export function readAccountInfo(response: unknown): AccountInfo {
  const user = isObject(response) ? response.user_info : undefined;
  if (!isObject(user) || String(user.auth) !== "1") throw new Error(ACCOUNT_REFUSED);
  const status = typeof user.status === "string" ? user.status : "";
  if (status.toLowerCase() !== "active") throw new Error(ACCOUNT_REFUSED);

  const account: AccountInfo = { status };
  copyIfSet(account, "exp_date", user.exp_date === null ? null : numberOrText(user.exp_date));
  const trial = user.is_trial;
  copyIfSet(account, "is_trial", typeof trial === "boolean" ? trial : numberOrText(trial));
  copyIfSet(account, "active_cons", numberOrText(user.active_cons));
  copyIfSet(account, "max_connections", numberOrText(user.max_connections));
  if (Array.isArray(user.allowed_output_formats)) {
    account.allowed_output_formats = user.allowed_output_formats.filter(
      (format): format is string => typeof format === "string",
    );
  }
  const server = isObject(response) && isObject(response.server_info) ? response.server_info : {};
  if (isKnownTimeZone(server.timezone)) account.timezone = server.timezone;
  return account;
}
