// The saved subscriptions with their actions: activate (or the "Actif" badge), test, edit and
// remove with a second press that lapses after 5 s.
import { useEffect, useState } from "react";
import { useAppState } from "../../state";
import type { Profile } from "../../state/records";
import { useText } from "../i18n/useText";
import type { TestResult } from "./useSubscriptionTest";

export const REMOVE_CONFIRM_MS = 5000;

interface Props {
  profiles: Profile[];
  testing: string | null;
  result: TestResult | null;
  onActivate(profile: Profile): void;
  onTest(profile: Profile): void;
  onEdit(profile: Profile): void;
  onRemove(profile: Profile): void;
}

export function SubscriptionList(props: Props) {
  const t = useText();
  const activeId = useAppState((s) => (s.source === "xtream" ? s.activeProfileId : null));
  const [confirming, setConfirming] = useState<string | null>(null);
  useEffect(() => {
    if (confirming === null) return;
    const timer = setTimeout(() => setConfirming(null), REMOVE_CONFIRM_MS);
    return () => clearTimeout(timer);
  }, [confirming]);

  if (props.profiles.length === 0)
    return <p className="tv-subscriptions__empty">{t("profile.noProfiles")}</p>;
  return (
    <ul className="tv-subscriptions__list">
      {props.profiles.map((profile) => {
        const active = profile.id === activeId;
        const result = props.result?.profileId === profile.id ? props.result : null;
        return (
          <li
            key={profile.id}
            className="tv-subscription"
            data-testid="subscription"
            data-profile-id={profile.id}
          >
            <div className="tv-subscription__text">
              <strong>{profile.name}</strong>
              <span>{profile.baseUrl}</span>
              <span>{`${profile.username} / ••••••••`}</span>
              {result && (
                <span className={result.ok ? "tv-ok" : "tv-form-error"} role="status">
                  {result.text}
                </span>
              )}
            </div>
            <div className="tv-dialog__actions">
              {active ? (
                <span className="tv-badge">{t("profile.active")}</span>
              ) : (
                <button
                  type="button"
                  className="tv-button"
                  onClick={() => props.onActivate(profile)}
                >
                  {t("profile.activate")}
                </button>
              )}
              <button
                type="button"
                className="tv-button"
                disabled={props.testing !== null}
                onClick={() => props.onTest(profile)}
              >
                {props.testing === profile.id ? t("profile.testing") : t("profile.test")}
              </button>
              <button
                type="button"
                className="tv-button"
                data-action="edit"
                aria-label={t("profile.editLabel", { name: profile.name })}
                onClick={() => props.onEdit(profile)}
              >
                {t("profile.edit")}
              </button>
              <button
                type="button"
                className="tv-button g-danger"
                aria-label={
                  confirming === profile.id
                    ? t("profile.confirmRemove")
                    : t("profile.remove", { name: profile.name })
                }
                onClick={() => {
                  if (confirming !== profile.id) {
                    setConfirming(profile.id);
                    return;
                  }
                  setConfirming(null);
                  props.onRemove(profile);
                }}
              >
                {confirming === profile.id ? t("profile.confirmRemove") : "✕"}
              </button>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
