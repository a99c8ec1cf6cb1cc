// The subscriptions: the notice, the list and the form. Shown in the subscriptions dialog and
// inline in the settings.
import { useEffect, useRef, useState } from "react";
import { appStore, useAppState } from "../../state";
import type { Profile } from "../../state/records";
import { useText } from "../i18n/useText";
import { storeEditedSubscription, storeNewSubscription } from "./saveSubscription";
import { SubscriptionForm } from "./SubscriptionForm";
import { SubscriptionList } from "./SubscriptionList";
import { EMPTY_FORM, formOf, profileToSave, type FormValues } from "./subscriptionForm";
import { useSubscriptionTest } from "./useSubscriptionTest";

/** null: no form; "new": adding; else the id being edited. */
type Editing = null | "new" | string;

export function SubscriptionManager({ onSaved }: { onSaved?: (profile: Profile) => void }) {
  const t = useText();
  const profiles = useAppState((s) => s.profiles);
  const [editing, setEditing] = useState<Editing>(profiles.length === 0 ? "new" : null);
  const [values, setValues] = useState<FormValues>(EMPTY_FORM);
  const [invalidAddress, setInvalidAddress] = useState(false);
  const { testing, result, test } = useSubscriptionTest();
  const root = useRef<HTMLDivElement>(null);
  // After saving, the form is gone: the saved subscription's row takes the focus so the
  // remote stays inside the dialog and the check's result is read where it appears.
  const focusRowOf = useRef<string | null>(null);

  useEffect(() => {
    const id = focusRowOf.current;
    if (id === null) return;
    focusRowOf.current = null;
    const row = root.current?.querySelector(`[data-profile-id="${CSS.escape(id)}"]`);
    row?.querySelector<HTMLButtonElement>("button[data-action=edit]")?.focus();
  });

  const open = (next: Editing, form: FormValues) => {
    setEditing(next);
    setValues(form);
    setInvalidAddress(false);
  };

  const save = () => {
    const before = profiles.find((profile) => profile.id === editing);
    const profile = profileToSave(values, before, Date.now());
    if (!profile) {
      setInvalidAddress(true);
      return;
    }
    if (before) storeEditedSubscription(before, profile);
    else storeNewSubscription(profile);
    open(null, EMPTY_FORM);
    focusRowOf.current = profile.id;
    void test(profile);
    onSaved?.(profile);
  };

  return (
    <div className="tv-subscriptions" data-testid="subscriptions" ref={root}>
      <p className="tv-subscriptions__notice">{t("profile.setupHint")}</p>
      <p className="tv-subscriptions__description">{t("profile.description")}</p>
      <SubscriptionList
        profiles={profiles}
        testing={testing}
        result={result}
        onActivate={(profile) => appStore.getState().activateProfile(profile.id)}
        onTest={(profile) => void test(profile)}
        onEdit={(profile) => open(profile.id, formOf(profile))}
        onRemove={(profile) => appStore.getState().removeProfile(profile.id)}
      />
      {editing === null ? (
        <div className="tv-dialog__actions">
          <button type="button" className="tv-button" onClick={() => open("new", EMPTY_FORM)}>
            {t("profile.newProfile")}
          </button>
        </div>
      ) : (
        <SubscriptionForm
          values={values}
          onChange={(next) => {
            setValues(next);
            setInvalidAddress(false);
          }}
          onSubmit={save}
          onCancel={profiles.length > 0 ? () => open(null, EMPTY_FORM) : undefined}
          editing={editing !== "new"}
          invalidAddress={invalidAddress}
          busy={testing !== null}
        />
      )}
    </div>
  );
}
