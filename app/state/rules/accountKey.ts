// The identity of a subscription across devices and renames: two profiles with the same
// account key are the same subscription.

export function accountKey(profile: { baseUrl: string; username: string }): string {
  const base = profile.baseUrl.trim().replace(/\/+$/, "").toLowerCase();
  return `${encodeURIComponent(base)}~${encodeURIComponent(profile.username.trim())}`;
}
