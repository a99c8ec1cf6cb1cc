// The window's focus service, handed to components through React context.
import { createContext, useContext } from "react";
import type { FocusService } from "../focus";

export const FocusContext = createContext<FocusService | null>(null);

export function useFocusService(): FocusService {
  const service = useContext(FocusContext);
  if (!service) throw new Error("FocusContext is missing");
  return service;
}
