// The client's failures are fixed French sentences shown to the user as they are.

export const INVALID_BASE_URL = "URL HTTP(S) invalide.";
export const INVALID_STREAM = "Flux invalide.";
export const LOAD_FAILED =
  "Impossible de charger les données. Vérifiez le serveur, les identifiants et la connexion.";
export const UNEXPECTED_RESPONSE = "Réponse inattendue du serveur.";
export const ACCOUNT_REFUSED = "Compte refusé, expiré ou inactif.";
export const INVALID_SERIES_DETAILS = "Invalid series details";

/** The distinct failure of a request its caller cancelled; callers ignore it silently. */
export function abortError(): Error {
  const error = new Error("Aborted");
  error.name = "AbortError";
  return error;
}

export function isAbortError(error: unknown): boolean {
  return error instanceof Error && error.name === "AbortError";
}
