// The seven views: their menu order, labels and icons, and what the main area shows.
import {
  Clapperboard,
  Film,
  History,
  House,
  Search,
  Settings,
  Tv,
  type LucideIcon,
} from "lucide-react";
import type { CatalogKind } from "../../provider/types";
import type { View } from "../../state/records";

export interface MenuItem {
  view: View;
  label: `nav.${View}`;
  Icon: LucideIcon;
}

export const MENU_ITEMS: readonly MenuItem[] = [
  { view: "search", label: "nav.search", Icon: Search },
  { view: "home", label: "nav.home", Icon: House },
  { view: "live", label: "nav.live", Icon: Tv },
  { view: "replay", label: "nav.replay", Icon: History },
  { view: "movies", label: "nav.movies", Icon: Film },
  { view: "series", label: "nav.series", Icon: Clapperboard },
  { view: "settings", label: "nav.settings", Icon: Settings },
];

/** The catalog kind the browse screen shows for a view; null for the other screens. */
export function browseKindOf(view: View): CatalogKind | null {
  if (view === "live" || view === "replay") return "live";
  if (view === "movies" || view === "series") return view;
  return null;
}

/** Where focus goes after a view was chosen in the menu. */
export function entryRegionOf(view: View): "content" | "categories" {
  return view === "home" || view === "search" ? "content" : "categories";
}
