// The first-run guide: interface language and text size, the way in ("Nouvel appareil" opens
// the subscriptions), then the languages the household watches. Only Back leaves a step; the
// guide itself cannot be closed otherwise.
import { useCallback, useEffect, useRef, useState } from "react";
import { appStore, useAppState } from "../../state";
import type { Density } from "../../state/records";
import { Dialog } from "../dialog/Dialog";
import { focusElement } from "../focus";
import { LOCALE_NAMES, LOCALES } from "../i18n";
import { useText } from "../i18n/useText";
import { SubscriptionsDialog } from "../subscriptions";
import { LanguagePicker } from "./LanguagePicker";
import { preselection } from "./languageChoices";
import { useProviderCategoryNames } from "./useProviderCategoryNames";

export type GuideStep = "app" | "source" | "languages";
const STEPS: readonly GuideStep[] = ["app", "source", "languages"];
const DENSITIES: readonly Density[] = ["auto", "large", "xlarge"];
const FOCUS_DELAY_MS = 60;

const finish = () => appStore.getState().setQuickStartDone(true);

function useActiveXtreamProfile() {
  return useAppState((s) =>
    s.source === "xtream" ? s.profiles.find((p) => p.id === s.activeProfileId) : undefined,
  );
}

export function QuickStartGuide() {
  const t = useText();
  const [chosenStep, setStep] = useState<GuideStep>("app");
  const [subscriptionsOpen, setSubscriptionsOpen] = useState(false);
  const source = useAppState((s) => s.source);
  const profile = useActiveXtreamProfile();
  const box = useRef<HTMLDivElement>(null);

  // The demonstration or an imported list: nothing left to guide.
  useEffect(() => {
    if (source === "demo" || source === "m3u") finish();
  }, [source]);
  // A subscription that became active while choosing the way in leads to the languages.
  const step: GuideStep =
    chosenStep === "source" && profile && !subscriptionsOpen ? "languages" : chosenStep;
  // The pressed option, else the step's primary button, once the step is drawn; again when the
  // languages arrive, unless the user has moved meanwhile. A step whose primary button is still
  // disabled takes its first usable button, so that the focus never falls behind the guide.
  const [contentChanges, setContentChanges] = useState(0);
  const autoFocused = useRef<Element | null>(null);
  useEffect(() => {
    const timer = setTimeout(() => {
      const root = box.current;
      const active = document.activeElement;
      if (!root) return;
      if (root.contains(active) && active !== autoFocused.current) return;
      const target =
        root.querySelector<HTMLElement>("[aria-pressed='true']") ??
        root.querySelector<HTMLElement>("[data-primary]:enabled") ??
        root.querySelector<HTMLElement>("button:enabled");
      if (!target) return;
      focusElement(target);
      autoFocused.current = target;
    }, FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [step, contentChanges]);
  const contentChanged = useCallback(() => setContentChanges((n) => n + 1), []);

  const back = () => {
    const index = STEPS.indexOf(step);
    if (index > 0) setStep(step === "languages" && profile ? "app" : STEPS[index - 1]);
    return true; // never closes
  };

  return (
    <Dialog onClose={() => {}} onBack={back} bare className="tv-quickstart">
      <div ref={box} className="tv-quickstart__box" data-testid="quick-start" data-step={step}>
        <header className="tv-quickstart__head">
          <img src="/mirsel-symbol.svg" alt="Ondeo" width={48} height={48} />
          <span>{t("quickStep", { n: STEPS.indexOf(step) + 1, total: STEPS.length })}</span>
        </header>
        {step === "app" && <AppStep onNext={() => setStep(profile ? "languages" : "source")} />}
        {step === "source" && <SourceStep onAdd={() => setSubscriptionsOpen(true)} />}
        {step === "languages" && (
          <LanguagesStep
            onFixProfile={() => setSubscriptionsOpen(true)}
            onContentChange={contentChanged}
          />
        )}
      </div>
      {subscriptionsOpen && (
        <SubscriptionsDialog
          onClose={() => setSubscriptionsOpen(false)}
          onSaved={() => setSubscriptionsOpen(false)}
        />
      )}
    </Dialog>
  );
}

function AppStep({ onNext }: { onNext(): void }) {
  const t = useText();
  const locale = useAppState((s) => s.locale);
  const density = useAppState((s) => s.displayDensity);
  return (
    <section>
      <h1>{t("quickWelcome")}</h1>
      <p>{t("quickLanguage")}</p>
      <div className="tv-quickstart__options" role="group">
        {LOCALES.map((code) => (
          <button
            key={code}
            type="button"
            className="tv-button tv-option"
            aria-pressed={code === locale}
            data-primary={code === locale || undefined}
            onClick={() => {
              appStore.getState().setLocale(code);
              onNext();
            }}
          >
            {LOCALE_NAMES[code]}
          </button>
        ))}
      </div>
      <p>{t("display")}</p>
      <div className="tv-quickstart__options" role="group">
        {DENSITIES.map((value) => (
          <button
            key={value}
            type="button"
            className="tv-button tv-option"
            aria-pressed={value === density}
            onClick={() => appStore.getState().setDisplayDensity(value)}
          >
            {t(value)}
          </button>
        ))}
      </div>
    </section>
  );
}

function SourceStep({ onAdd }: { onAdd(): void }) {
  const t = useText();
  return (
    <section>
      <h1>{t("householdTitle")}</h1>
      <div className="tv-quickstart__choices">
        {/* Joining a household needs device linking, which this version does not offer yet. */}
        <button type="button" className="tv-button tv-choice" disabled aria-disabled="true">
          <strong>{t("householdJoin")}</strong>
          <span>{t("householdJoinHelp")}</span>
        </button>
        <button
          type="button"
          className="tv-button tv-button--primary tv-choice"
          data-primary
          data-testid="quick-start-new-device"
          onClick={onAdd}
        >
          <strong>{t("householdNew")}</strong>
          <span>{t("householdNewHelp")}</span>
        </button>
      </div>
      <p>{t("profile.setupHint")}</p>
      <button type="button" className="tv-button" onClick={finish}>
        {t("quickLater")}
      </button>
    </section>
  );
}

function LanguagesStep(props: { onFixProfile(): void; onContentChange(): void }) {
  const { onFixProfile, onContentChange } = props;
  const t = useText();
  const profile = useActiveXtreamProfile();
  const { result, retry } = useProviderCategoryNames(profile);
  useEffect(onContentChange, [result.status, onContentChange]);
  const [chosen, setChosen] = useState<string[] | null>(null);
  const [unlabelled, setUnlabelled] = useState(true);
  const preselected = useRef(false);
  useEffect(() => {
    if (result.status !== "ready" || preselected.current) return;
    preselected.current = true;
    setChosen(preselection(result.names, t.locale));
  }, [result, t.locale]);

  const done = () => {
    appStore.getState().setContentLanguages(chosen, unlabelled);
    finish();
  };
  return (
    <section>
      <h1>{t("quickLanguages")}</h1>
      <p>{t("quickLanguagesHelp")}</p>
      {result.status === "loading" && <p role="status">{t("languagesLoading")}</p>}
      {result.status === "failed" && (
        <div role="alert">
          <p>{t("quickCategoriesError")}</p>
          <div className="tv-dialog__actions">
            <button type="button" className="tv-button" onClick={onFixProfile}>
              {t("quickFixProfile")}
            </button>
            <button type="button" className="tv-button" onClick={retry}>
              {t("retry")}
            </button>
          </div>
        </div>
      )}
      {result.status === "ready" && (
        <LanguagePicker
          names={result.names}
          chosen={chosen}
          unlabelledIncluded={unlabelled}
          onChange={(next, withUnlabelled) => {
            setChosen(next);
            setUnlabelled(withUnlabelled);
          }}
        />
      )}
      <div className="tv-dialog__actions">
        <button
          type="button"
          className="tv-button tv-button--primary"
          data-primary
          disabled={result.status !== "ready"}
          onClick={done}
        >
          {t("quickDone")}
        </button>
        <button type="button" className="tv-button" onClick={finish}>
          {t("quickSkip")}
        </button>
      </div>
    </section>
  );
}
