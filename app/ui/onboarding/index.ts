export { LanguagePicker } from "./LanguagePicker";
export { QuickStartGate } from "./QuickStartGate";
export { QuickStartGuide } from "./QuickStartGuide";
