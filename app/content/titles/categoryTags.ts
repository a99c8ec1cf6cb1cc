import { counts, TagTally, TITLE } from "./applyWord";
import { categoryLanguage } from "./categoryLanguage";
import { BoundedMemo } from "./memo";
import { sharedScanner } from "./titleScanner";
import { combineTags, type FoundTags, type VersionLanguage, type VersionTags } from "./versionTags";
import type { TitleAnalysis } from "./analyseTitle";

/** Category languages that are also version languages and so hint at an item's version. */
const VERSION_HINT_LANGUAGES: ReadonlySet<string> = new Set(["fr", "de", "it", "en"]);

const memo = new BoundedMemo<FoundTags>(5000);

const tally = new TagTally();

function readCategoryTags(name: string): FoundTags {
  const scanner = sharedScanner;
  scanner.scan(name);
  for (let index = 0; index < scanner.count; index++) {
    const tagId = scanner.tagIds[index];
    if (counts(tagId, TITLE)) tally.record(tagId, TITLE);
  }
  const found = tally.foundTags();
  const language = categoryLanguage(name);
  if (language && VERSION_HINT_LANGUAGES.has(language)) found.weak = language as VersionLanguage;
  return found;
}

/** What a film or series category's name says about its items ('FILMS VOSTFR', '4K UHD'). Shared: do not change it. */
export function categoryTags(name: string): FoundTags {
  return memo.get(name) ?? memo.set(name, readCategoryTags(name));
}

/** The tags of an item from its own name and its category's (none for an unknown category). */
export function itemTags(item: TitleAnalysis, category: FoundTags | undefined): VersionTags {
  return combineTags(item.found, category);
}
