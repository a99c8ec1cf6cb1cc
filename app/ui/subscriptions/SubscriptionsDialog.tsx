// The subscriptions in the modal dialog frame.
import { Dialog } from "../dialog/Dialog";
import { useText } from "../i18n/useText";
import type { Profile } from "../../state/records";
import { SubscriptionManager } from "./SubscriptionManager";

export function SubscriptionsDialog({
  onClose,
  onSaved,
}: {
  onClose(): void;
  onSaved?: (profile: Profile) => void;
}) {
  const t = useText();
  return (
    <Dialog title={t("settings.profiles")} onClose={onClose} className="tv-subscriptions-dialog">
      <SubscriptionManager onSaved={onSaved} />
    </Dialog>
  );
}
