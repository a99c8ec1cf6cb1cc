import type { Locale } from "../locales";
import type { SameKeys } from "../types";
import { controlsDe } from "./controls.de";
import { controlsEn } from "./controls.en";
import { controlsFr } from "./controls.fr";
import { controlsIt } from "./controls.it";
import { featuresDe } from "./features.de";
import { featuresEn } from "./features.en";
import { featuresFr } from "./features.fr";
import { featuresIt } from "./features.it";
import { interfaceDe } from "./interface.de";
import { interfaceEn } from "./interface.en";
import { interfaceFr } from "./interface.fr";
import { interfaceIt } from "./interface.it";
import { sectionsDe } from "./sections.de";
import { sectionsEn } from "./sections.en";
import { sectionsFr } from "./sections.fr";
import { sectionsIt } from "./sections.it";

export type InterfaceTable = typeof interfaceFr;
export type SectionsTable = typeof sectionsFr;
export type ControlsTable = typeof controlsFr;
export type FeaturesTable = typeof featuresFr;

/**
 * Every text table in every language. The interface and controls tables exist in all four
 * languages; a section table or a feature table a language lacks is read in French.
 */
export interface TableSet {
  readonly interface: Readonly<Record<Locale, SameKeys<InterfaceTable>>>;
  readonly controls: Readonly<Record<Locale, SameKeys<ControlsTable>>>;
  readonly sections: { readonly fr: SectionsTable } & Partial<
    Readonly<Record<Locale, SameKeys<SectionsTable>>>
  >;
  readonly features: { readonly fr: FeaturesTable } & Partial<
    Readonly<Record<Locale, Partial<SameKeys<FeaturesTable>>>>
  >;
}

export const TABLES: TableSet = {
  interface: { fr: interfaceFr, de: interfaceDe, en: interfaceEn, it: interfaceIt },
  controls: { fr: controlsFr, de: controlsDe, en: controlsEn, it: controlsIt },
  sections: { fr: sectionsFr, de: sectionsDe, en: sectionsEn, it: sectionsIt },
  features: { fr: featuresFr, de: featuresDe, en: featuresEn, it: featuresIt },
};
