// The avatar pictures, in their four rows ("/avatars/{name}.svg").

export const AVATAR_ROWS = {
  heroes: [
    "cowboy",
    "aviatrice",
    "astronaute",
    "espionne",
    "detective",
    "danseuse",
    "pirate",
    "star",
    "samourai",
    "jazz",
    "superheros",
    "guerriere",
  ],
  classics: [
    "sherlock",
    "cleopatre",
    "dartagnan",
    "chaperon",
    "robin",
    "sissi",
    "cyrano",
    "carmen",
    "quichotte",
    "marieantoinette",
    "nemo",
    "walkyrie",
  ],
  sport: [
    "football",
    "tennis",
    "ski",
    "patineuse",
    "hockey",
    "velo",
    "footballeur",
    "cavaliere",
    "pilote",
    "plongeuse",
    "boxe",
    "basket",
  ],
  kids: ["dinosaure", "robot", "dragon", "ovni", "licorne", "fusee"],
} as const;

/** The initial on the viewer's colour instead of a picture. */
export const LETTER_AVATAR = "letter";

/** Names of earlier versions, read as the current pictures. */
export const RENAMED_AVATARS: Readonly<Record<string, string>> = {
  dino: "dinosaure",
  alien: "ovni",
  astronaut: "astronaute",
};
