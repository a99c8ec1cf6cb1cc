// Starts the test portal from the command line and prints the account to type into Ondeo.
//   npx tsx tools/portal/main.ts --films 300000 --series 40000 --channels 20000

import { parseArgs } from "node:util";
import { DEFAULT_PORTAL_OPTIONS, startPortal } from "./server";

const USAGE = `Usage: tsx tools/portal/main.ts [options]
  --port N        port on 127.0.0.1 (default 8731; 0 picks a free one)
  --host ADDR     address to listen on (default 127.0.0.1)
  --seed N        catalog seed (default 1)
  --channels N    live channels (default 2000)
  --films N       films (default 5000)
  --series N      series (default 1000)
  --user NAME     account user name (default ondeo)
  --password PW   account password (default portal)
  --timezone TZ   portal time zone (default Europe/Paris)
  --media DIR     media cache (default build/portal-media)
  --warm          build the lists and the media before answering
  --log           print every request (path and action) as it comes`;

function count(value: string | undefined, fallback: number, name: string): number {
  if (value === undefined) return fallback;
  if (!/^[0-9]+$/.test(value)) throw new Error(`--${name} needs a whole number, got ${value}`);
  return Number(value);
}

async function main(): Promise<void> {
  const { values } = parseArgs({
    options: {
      port: { type: "string" },
      host: { type: "string" },
      seed: { type: "string" },
      channels: { type: "string" },
      films: { type: "string" },
      series: { type: "string" },
      user: { type: "string" },
      password: { type: "string" },
      timezone: { type: "string" },
      media: { type: "string" },
      warm: { type: "boolean" },
      log: { type: "boolean" },
      help: { type: "boolean", short: "h" },
    },
  });
  if (values.help) {
    console.log(USAGE);
    return;
  }
  const defaults = DEFAULT_PORTAL_OPTIONS;
  const portal = await startPortal({
    port: count(values.port, 8731, "port"),
    host: values.host ?? defaults.host,
    seed: count(values.seed, defaults.seed, "seed"),
    channels: count(values.channels, defaults.channels, "channels"),
    films: count(values.films, defaults.films, "films"),
    series: count(values.series, defaults.series, "series"),
    username: values.user ?? defaults.username,
    password: values.password ?? defaults.password,
    timeZone: values.timezone ?? defaults.timeZone,
    mediaDir: values.media ?? defaults.mediaDir,
  });
  const { options } = portal;
  if (values.log) {
    portal.requests.onRecord = ({ path, action }) =>
      console.log(`${new Date().toISOString()} ${path}${action ? ` ${action}` : ""}`);
  }
  if (values.warm) {
    const started = Date.now();
    await portal.warm();
    console.log(`Lists and media ready in ${Date.now() - started} ms.`);
  }
  console.log(`Ondeo test portal listening on ${portal.url}
  Server:    ${portal.url}
  User:      ${options.username}
  Password:  ${options.password}
  Catalog:   ${options.channels} channels, ${options.films} films, ${options.series} series (seed ${options.seed}, time zone ${options.timeZone})
  Refused:   user "expired" or "disabled" with the same password; any other password
  Faults:    ${portal.faultUrl("<fault>[,<fault>…]")} as the server address (see tools/portal/README.md)
  Playlist:  ${portal.url}/get.php?username=${encodeURIComponent(options.username)}&password=${encodeURIComponent(options.password)}&type=m3u_plus&output=ts
Press Ctrl+C to stop.`);
  const stop = () => {
    void portal.close().then(() => process.exit(0));
  };
  process.once("SIGINT", stop);
  process.once("SIGTERM", stop);
}

main().catch((error: unknown) => {
  console.error(error instanceof Error ? error.message : error);
  console.error(USAGE);
  process.exit(1);
});
