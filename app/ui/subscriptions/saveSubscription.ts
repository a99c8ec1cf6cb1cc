// Saving the form: a new subscription is added and made active; an edited one is updated, and
// its category preferences and household account follow a changed account key.
import { appStore } from "../../state";
import type { Profile } from "../../state/records";
import { accountMove } from "./accountMove";

export function storeNewSubscription(profile: Profile): void {
  const state = appStore.getState();
  state.addProfile(profile);
  state.activateProfile(profile.id);
}

export function storeEditedSubscription(before: Profile, after: Profile): void {
  const state = appStore.getState();
  // The state resets the catalog itself when the active subscription's credentials change.
  state.updateProfile(after);
  const move = accountMove(state, before, after, Date.now());
  if (!move) return;
  for (const [key, prefs] of Object.entries(move.prefs)) state.setCategoryPrefs(key, prefs);
  if (move.household) state.applySyncPatch({ householdAccount: move.household });
}
