/** Names of the former-Yugoslavia group, which no locale data names; other locales use English. */
export const FORMER_YUGOSLAVIA_NAMES: Readonly<Record<string, string>> = {
  fr: "Ex-Yougoslavie",
  de: "Ex-Jugoslawien",
  en: "Former Yugoslavia",
  it: "Ex Jugoslavia",
};
