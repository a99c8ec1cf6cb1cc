// Language groups of the provider's category names as toggle buttons (first-run guide and
// settings). The choice is lifted: the caller stores it.
import { useMemo, useState } from "react";
import { languageGroupName } from "../i18n";
import { useText } from "../i18n/useText";
import { languageChoices, toggleLanguage } from "./languageChoices";

/** A box that takes no part in the layout. */
const OWN_BOX = { display: "contents" } as const;

interface Props {
  names: readonly string[];
  chosen: string[] | null;
  unlabelledIncluded: boolean;
  onChange(chosen: string[] | null, unlabelledIncluded: boolean): void;
}

export function LanguagePicker({ names, chosen, unlabelledIncluded, onChange }: Props) {
  const t = useText();
  const [showMore, setShowMore] = useState(false);
  const choices = useMemo(
    () => languageChoices(names, t.locale, chosen),
    [names, t.locale, chosen],
  );
  if (choices.none) return <p className="tv-language-picker__none">{t("languagesNone")}</p>;
  const shown = showMore ? [...choices.first, ...choices.more] : choices.first;
  const name = (code: string) => {
    const text = languageGroupName(t.locale, code);
    return text ? text.charAt(0).toUpperCase() + text.slice(1) : code.toUpperCase();
  };
  return (
    <div className="tv-language-picker" role="group">
      <button
        type="button"
        className="tv-button tv-option"
        aria-pressed={chosen === null}
        onClick={() => onChange(null, unlabelledIncluded)}
      >
        {t("languagesAll")}
      </button>
      {shown.map(({ language, count }) => (
        // Each toggle sits in a box of its own: the options are a multiple choice, so moving
        // down a row must reach the option below, not jump back to the one pressed option of
        // a single-choice group.
        <span key={language} style={OWN_BOX}>
          <button
            type="button"
            className="tv-button tv-option"
            aria-pressed={chosen?.includes(language) ?? false}
            onClick={() => onChange(toggleLanguage(chosen, language), unlabelledIncluded)}
          >
            <span>{name(language)}</span>{" "}
            <small>
              {count === 1 ? t("languagesCountOne") : t("languagesCount", { n: count })}
            </small>
          </button>
        </span>
      ))}
      {choices.more.length > 0 && (
        <button type="button" className="tv-button tv-link" onClick={() => setShowMore(!showMore)}>
          {showMore ? t("languagesLess") : t("languagesMore", { n: choices.more.length })}
        </button>
      )}
      {chosen !== null && choices.unlabelled > 0 && (
        <label className="tv-toggle">
          <input
            type="checkbox"
            checked={unlabelledIncluded}
            onChange={(event) => onChange(chosen, event.target.checked)}
          />
          {t("languagesUnlabelled", { n: choices.unlabelled })}
        </label>
      )}
    </div>
  );
}
