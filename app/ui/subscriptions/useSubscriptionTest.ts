// "Tester": checks one subscription's account at a time and reports it in the form's language.
import { useCallback, useRef, useState } from "react";
import { XtreamClient } from "../../provider/xtream/client";
import { appStore } from "../../state";
import type { Profile } from "../../state/records";
import { formatDate } from "../i18n";
import { useText } from "../i18n/useText";
import { expirySeconds } from "./subscriptionForm";

export interface TestResult {
  profileId: string;
  ok: boolean;
  text: string;
}

export function useSubscriptionTest() {
  const t = useText();
  const [testing, setTesting] = useState<string | null>(null);
  const [result, setResult] = useState<TestResult | null>(null);
  const running = useRef(false);

  const test = useCallback(
    async (profile: Profile) => {
      if (running.current) return;
      running.current = true;
      setTesting(profile.id);
      setResult(null);
      try {
        const client = new XtreamClient(profile.baseUrl, profile.username, profile.password);
        const info = await client.getAccountInfo();
        const expiry = expirySeconds(info);
        const date = expiry === null ? "?" : formatDate(t.locale, expiry * 1000);
        const state = appStore.getState();
        if (state.activeProfileId === profile.id && state.source === "xtream")
          state.setAccountInfo(info);
        setResult({ profileId: profile.id, ok: true, text: t("profile.connected", { date }) });
      } catch (error) {
        // The client's messages are fixed sentences without the address or the credentials.
        const text = error instanceof Error ? error.message : t("live.loadingError");
        setResult({ profileId: profile.id, ok: false, text });
      } finally {
        running.current = false;
        setTesting(null);
      }
    },
    [t],
  );

  return { testing, result, test, clear: () => setResult(null) };
}
