// The root view: a splash until the saved state is restored, then the shell.
import { usePersistenceStatus } from "../state";
import { FocusService } from "./focus";
import { FocusContext } from "./shell/FocusContext";
import type { FullscreenToggle } from "./shell/fullscreen";
import { Shell } from "./shell/Shell";
import { Splash } from "./shell/Splash";

export interface AppProps {
  focus: FocusService;
  fullscreen: FullscreenToggle;
}

export function App({ focus, fullscreen }: AppProps) {
  const hydrated = usePersistenceStatus((status) => status.hydrated);
  return (
    <FocusContext.Provider value={focus}>
      {hydrated ? <Shell fullscreen={fullscreen} /> : <Splash />}
    </FocusContext.Provider>
  );
}
