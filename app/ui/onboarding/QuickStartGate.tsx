// Start-up step 4: the first-run guide, shown once the saved state is restored and as long as
// it has not been finished.
import { useAppState, usePersistenceStatus } from "../../state";
import { QuickStartGuide } from "./QuickStartGuide";

export function QuickStartGate() {
  const restored = usePersistenceStatus((status) => status.hydrated);
  const done = useAppState((s) => s.quickStartDone);
  return restored && !done ? <QuickStartGuide /> : null;
}
