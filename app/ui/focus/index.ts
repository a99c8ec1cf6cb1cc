// The focus model: regions, markers, the focus service and the grid navigator.
export { activeElement, focusElement, focusableSet, isTextField, regionOf } from "./dom";
export type { EdgeSide } from "./gridStep";
export {
  gridGeometry,
  scrollOffsetFor,
  visibleRows,
  type GeometryInput,
  type GridGeometry,
} from "./gridGeometry";
export { GridNavigator, type GridView } from "./gridNavigator";
export { recentFrontEndKeys, type RecentKey } from "./keyInjection";
export { isBackKey, OK_KEYS, type MediaCommand } from "./keys";
export { LongPressDetector } from "./longPress";
export { memoryKey, type MemoryEntry } from "./memory";
export { NumberEntryBuffer } from "./numberBuffer";
export { FOCUS_EVENTS, MARKERS, REGION_ATTRIBUTE, type RegionName } from "./regions";
export { FocusService, hasModifier, type FocusServiceOptions } from "./service";
export { DENSITY_FACTOR, isPhoneLayout, rootFontSize } from "./textScale";
