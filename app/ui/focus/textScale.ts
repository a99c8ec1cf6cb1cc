// The root font size (1 rem) from the window size and the chosen display density.
import type { Density } from "../../state/records";

export const DENSITY_FACTOR: Readonly<Record<Density, number>> = {
  compact: 0.85,
  auto: 1,
  large: 1.15,
  xlarge: 1.3,
};

const BASE_FONT_PX = 16;
const MIN_FONT_PX = 14;
const MAX_FONT_PX = 64;

/** "compact" only exists on the large-screen layout; anything not allowed reads as "auto". */
export function effectiveDensity(density: string, phone: boolean): Density {
  if (!Object.hasOwn(DENSITY_FACTOR, density)) return "auto";
  if (density === "compact" && phone) return "auto";
  return density as Density;
}

/** The size before the density factor: 16 px at 1280×720, between 14 and 64 px. */
export function baseFontSize(width: number, height: number): number {
  const fit = BASE_FONT_PX * Math.min(width / 1280, height / 720);
  return Math.min(MAX_FONT_PX, Math.max(MIN_FONT_PX, fit));
}

export function rootFontSize(width: number, height: number, density: string, phone: boolean) {
  return baseFontSize(width, height) * DENSITY_FACTOR[effectiveDensity(density, phone)];
}

/** The phone layout: a coarse pointer with a window narrower than 900 px or lower than 500 px. */
export function isPhoneLayout(coarsePointer: boolean, width: number, height: number): boolean {
  return coarsePointer && (width < 900 || height < 500);
}
