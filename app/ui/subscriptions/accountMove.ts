// What follows a subscription to its new account key when its address or user name is edited:
// the category preferences and the household's account.
import type { AppState } from "../../state/actions/types";
import type { CategoryPrefs, Dict, HouseholdAccount, Profile } from "../../state/records";
import { accountKey } from "../../state/rules/accountKey";

export interface AccountMove {
  /** Preferences to store under the new key (the new key had none). */
  prefs: Dict<CategoryPrefs>;
  /** The household account moved to the new key, or null when it pointed elsewhere. */
  household: HouseholdAccount | null;
}

export function accountMove(
  state: Pick<AppState, "categoryPrefs" | "householdAccount">,
  before: Profile,
  after: Profile,
  now: number,
): AccountMove | null {
  const from = accountKey(before);
  const to = accountKey(after);
  if (from === to) return null;
  const prefs: Dict<CategoryPrefs> = {};
  // Preferences are stored per account key and kind: "{account key}|{kind}".
  for (const [key, value] of Object.entries(state.categoryPrefs)) {
    if (!key.startsWith(`${from}|`)) continue;
    const moved = to + key.slice(from.length);
    if (!(moved in state.categoryPrefs)) prefs[moved] = value;
  }
  const household =
    state.householdAccount?.account === from ? { account: to, device: "", at: now } : null;
  return { prefs, household };
}
