// The four fields of a subscription, with the show/hide toggle and paste detection.
import { Eye, EyeOff } from "lucide-react";
import { useState, type FormEvent } from "react";
import { useText } from "../i18n/useText";
import { canSave, EXAMPLE_SERVER, withAddress, type FormValues } from "./subscriptionForm";

interface Props {
  values: FormValues;
  onChange(values: FormValues): void;
  onSubmit(): void;
  onCancel?: () => void;
  editing: boolean;
  invalidAddress: boolean;
  busy: boolean;
}

export function SubscriptionForm(props: Props) {
  const { values, onChange, editing, invalidAddress, busy } = props;
  const t = useText();
  const [shown, setShown] = useState(false);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (canSave(values) && !busy) props.onSubmit();
  };
  const field = (key: keyof FormValues) => ({
    value: values[key],
    onChange: (event: React.ChangeEvent<HTMLInputElement>) =>
      onChange({ ...values, [key]: event.target.value }),
  });
  return (
    <form className="tv-subscription-form" onSubmit={submit} data-testid="subscription-form">
      <input
        className="tv-input"
        type="text"
        name="name"
        autoComplete="off"
        placeholder={t("profile.namePlaceholder")}
        aria-label={t("profile.namePlaceholder")}
        {...field("name")}
      />
      <input
        className="tv-input"
        type="text"
        name="baseUrl"
        inputMode="url"
        autoComplete="off"
        spellCheck={false}
        placeholder={t("profile.urlPlaceholder")}
        aria-label={t("profile.urlPlaceholder")}
        value={values.baseUrl}
        onChange={(event) => onChange(withAddress(values, event.target.value, false))}
        onBlur={(event) => onChange(withAddress(values, event.target.value, true))}
      />
      <input
        className="tv-input"
        type="text"
        name="username"
        autoComplete="off"
        spellCheck={false}
        placeholder={t("profile.usernamePlaceholder")}
        aria-label={t("profile.usernamePlaceholder")}
        {...field("username")}
      />
      <div className="tv-subscription-form__password">
        <input
          className="tv-input"
          type={shown ? "text" : "password"}
          name="password"
          autoComplete="off"
          placeholder={t("profile.passwordPlaceholder")}
          aria-label={t("profile.passwordPlaceholder")}
          {...field("password")}
        />
        <button
          type="button"
          className="tv-button tv-button--icon"
          aria-label={t(shown ? "profile.hidePassword" : "profile.showPassword")}
          title={t(shown ? "profile.hidePassword" : "profile.showPassword")}
          onClick={() => setShown(!shown)}
        >
          {shown ? <EyeOff aria-hidden="true" /> : <Eye aria-hidden="true" />}
        </button>
      </div>
      {invalidAddress && (
        <p className="tv-form-error" role="alert">
          {t("profile.invalidUrl", { example: EXAMPLE_SERVER })}
        </p>
      )}
      <div className="tv-dialog__actions">
        <button
          type="submit"
          className="tv-button tv-button--primary"
          disabled={!canSave(values) || busy}
          data-testid="subscription-save"
        >
          {t(editing ? "profile.save" : "profile.add")}
        </button>
        {props.onCancel && (
          <button type="button" className="tv-button" onClick={props.onCancel}>
            {t("profile.cancel")}
          </button>
        )}
      </div>
    </form>
  );
}
