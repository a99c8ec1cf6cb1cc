// The portal's accounts: the one printed at start, plus fixed ones for the refused cases.

export interface Account {
  username: string;
  password: string;
  status: "Active" | "Expired" | "Disabled";
}

export interface AccountOptions {
  username: string;
  password: string;
}

/** The usable account and, with the same password, an expired and a disabled one. */
export function makeAccounts({ username, password }: AccountOptions): Account[] {
  return [
    { username, password, status: "Active" },
    { username: "expired", password, status: "Expired" },
    { username: "disabled", password, status: "Disabled" },
  ];
}

/** The account these credentials open, or undefined for a wrong user name or password. */
export function findAccount(accounts: Account[], username: string | null, password: string | null) {
  return accounts.find((account) => account.username === username && account.password === password);
}

const YEAR_SECONDS = 31_536_000;

export function userInfo(account: Account, now: number) {
  const expiry = account.status === "Expired" ? now - 86_400 : now + YEAR_SECONDS;
  return {
    username: account.username,
    password: account.password,
    message: "Bienvenue",
    auth: 1,
    status: account.status,
    exp_date: String(expiry),
    is_trial: "0",
    active_cons: "0",
    created_at: String(now - YEAR_SECONDS),
    max_connections: "2",
    allowed_output_formats: ["m3u8", "ts", "rtmp"],
  };
}

export function serverInfo(host: string, port: number, timeZone: string, now: number) {
  return {
    url: host,
    port: String(port),
    https_port: "443",
    server_protocol: "http",
    rtmp_port: "8880",
    timezone: timeZone,
    timestamp_now: now,
    time_now: new Date(now * 1000).toISOString().slice(0, 19).replace("T", " "),
  };
}
