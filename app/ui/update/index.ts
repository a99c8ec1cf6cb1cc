// The update flow as the shell uses it: create the store once, call `start()` after the saved
// state was restored, show <UpdateDialog> over the screens and <UpdateSettings> in the About
// section; `progress !== null` means an installation runs and must not be disturbed.
import { createUpdateHost } from "../../host/update";
import { createUpdateStore, type UpdateStore } from "./updateStore";

export { UpdateDialog } from "./UpdateDialog";
export { UpdateSettings } from "./UpdateSettings";
export { UpdateStatus } from "./UpdateStatus";
export { FRENCH_UPDATE_TEXTS, DESKTOP_PERMISSION_MESSAGES, type UpdateTexts } from "./texts";
export { isUpdateDialogShown, statusLine } from "./presentation";
export type { UpdateStore, UpdateState, UpdateData } from "./updateStore";

/** The application's update store, talking to the real host. */
export function createAppUpdateStore(): UpdateStore {
  const store = createUpdateStore(createUpdateHost());
  // Under automation (end-to-end tests through WebDriver) page scripts may run a check at once
  // instead of waiting for the first automatic one.
  if (typeof navigator !== "undefined" && navigator.webdriver)
    Object.assign(globalThis, { __ondeoUpdates: store });
  return store;
}
