// The category names of the three catalogs, asked from the provider together (the guide's
// language step). Fails only when all three requests fail.
import { useCallback, useEffect, useState } from "react";
import { XtreamClient } from "../../provider/xtream/client";
import type { Category } from "../../provider/types";
import type { Profile } from "../../state/records";

export type CategoryNames =
  { status: "loading" } | { status: "failed" } | { status: "ready"; names: string[] };

export function useProviderCategoryNames(profile: Profile | undefined) {
  const [attempt, setAttempt] = useState(0);
  // The answer is kept with the request it belongs to; any other request is still loading.
  const [answer, setAnswer] = useState<{ request: string; value: CategoryNames } | null>(null);
  const request = profile ? `${profile.id}:${attempt}` : "";
  const result: CategoryNames =
    answer && answer.request === request ? answer.value : { status: "loading" };
  useEffect(() => {
    if (!profile) return;
    const controller = new AbortController();
    const client = new XtreamClient(profile.baseUrl, profile.username, profile.password);
    const setResult = (value: CategoryNames) => setAnswer({ request, value });
    void Promise.allSettled([
      client.getLiveCategories(controller.signal),
      client.getMovieCategories(controller.signal),
      client.getSeriesCategories(controller.signal),
    ]).then((answers) => {
      if (controller.signal.aborted) return;
      const lists = answers.flatMap((answer) =>
        answer.status === "fulfilled" ? [answer.value as Category[]] : [],
      );
      if (lists.length === 0) setResult({ status: "failed" });
      else setResult({ status: "ready", names: lists.flat().map((c) => c.category_name) });
    });
    return () => controller.abort();
  }, [profile, request]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { result, retry };
}
