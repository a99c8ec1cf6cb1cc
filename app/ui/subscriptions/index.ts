export { SubscriptionManager } from "./SubscriptionManager";
export { SubscriptionsDialog } from "./SubscriptionsDialog";
