// Shown until the saved state has been read.
import { translator } from "../i18n";
import { DEFAULT_LOCALE } from "../i18n";

export function Splash() {
  return (
    <div className="tv-splash">
      <img
        className="tv-splash__symbol"
        src="/mirsel-symbol.svg"
        alt={translator(DEFAULT_LOCALE)("app.title")}
        role="img"
      />
    </div>
  );
}
