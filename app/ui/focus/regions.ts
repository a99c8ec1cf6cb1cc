// Focus regions, their parent chain and the markers screens set on their elements.

export type RegionName = "menu" | "categories" | "content" | "settings";

/** Where "leave to parent" goes from each region. */
export const REGION_PARENT: Readonly<Record<RegionName, RegionName | null>> = {
  menu: null,
  categories: "menu",
  content: "categories",
  settings: "categories",
};

export const REGION_ATTRIBUTE = "data-tv-region";

/** Attribute and class names the focus model reads. */
export const MARKERS = {
  selected: "data-tv-selected",
  notFirst: "data-tv-not-first",
  danger: "g-danger",
  catalogRoot: "data-catalog-root",
  catalogIndex: "data-catalog-index",
  current: "data-current",
  contentAction: "data-content-action",
  listEdge: "data-list-edge",
  /** Set on a grid or list root while an arrow key is held on it. */
  keysHeld: "data-keys-held",
} as const;

/** Events raised on the window or on regions. */
export const FOCUS_EVENTS = {
  enter: "tv-enter",
  scaleChange: "tv-scale-change",
  panelsMoved: "tv-panels-moved",
} as const;

export function isRegionName(value: string | null | undefined): value is RegionName {
  return value != null && Object.hasOwn(REGION_PARENT, value);
}

/** The parents of a region, nearest first. */
export function parentChain(region: RegionName): RegionName[] {
  const chain: RegionName[] = [];
  for (let next = REGION_PARENT[region]; next; next = REGION_PARENT[next]) chain.push(next);
  return chain;
}
