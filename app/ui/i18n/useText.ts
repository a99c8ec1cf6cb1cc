import { useAppState } from "../../state/useAppState";
import { translator, type Translate } from "./translator";

/**
 * The translator of the current interface language; the component re-renders when the
 * language changes. Formatting helpers take `t.locale`.
 */
export function useText(): Translate {
  return translator(useAppState((state) => state.locale));
}
