import { statusLine } from "./presentation";
import type { UpdateTexts } from "./texts";
import type { UpdateData } from "./updateStore";

/** The download progress with its bar, or the last error's message, or nothing. */
export function UpdateStatus({
  state,
  texts,
}: {
  state: Pick<UpdateData, "progress" | "error">;
  texts: UpdateTexts;
}) {
  const line = statusLine(state, texts);
  if (!line) return null;
  if (line.kind === "error")
    return (
      <p className="update-status update-status--error" role="alert">
        {line.text}
      </p>
    );
  return (
    <div className="update-status" role="status">
      <p>{line.text}</p>
      <div
        className="update-progress"
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={line.percent}
      >
        <div className="update-progress__fill" style={{ width: `${line.percent}%` }} />
      </div>
    </div>
  );
}
