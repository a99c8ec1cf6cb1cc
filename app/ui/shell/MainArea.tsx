// What the main area shows for the current view. Home and search are rebuilt when the source
// or the profile changes; the browse screen also when the view changes, so that no list
// state survives a switch.
import { useAppState } from "../../state";
import { BrowseScreen } from "../screens/Browse/BrowseScreen";
import { HomeStart } from "./views/HomeStart";
import { SearchStart } from "./views/SearchStart";
import { SettingsStart } from "./views/SettingsStart";
import { browseKindOf } from "./views";

export function MainArea() {
  const view = useAppState((s) => s.view);
  const source = useAppState((s) => s.source);
  const profileId = useAppState((s) => s.activeProfileId);
  const sourceKey = `${source}|${profileId}`;
  if (view === "settings") return <SettingsStart />;
  if (view === "home") return <HomeStart key={sourceKey} />;
  if (view === "search") return <SearchStart key={sourceKey} />;
  const kind = browseKindOf(view) ?? "live";
  return <BrowseScreen key={`${sourceKey}|${view}`} kind={kind} view={view} />;
}
