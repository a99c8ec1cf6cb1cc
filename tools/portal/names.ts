// Word tables for catalog names in the many conventions providers use.

/** How providers mark a language or country in front of a name. */
export const PREFIX_STYLES: ReadonlyArray<(code: string) => string> = [
  (code) => `${code}: `,
  (code) => `${code} | `,
  (code) => `|${code}| `,
  (code) => `[${code}] `,
  (code) => `${code} - `,
  (code) => `${code}▎`,
];

export const QUALITY_TAGS = [
  "",
  "",
  "HD",
  "FHD",
  "4K",
  "UHD",
  "1080p",
  "720p",
  "HEVC",
  "SD",
  "4K HDR",
  "FHD HEVC",
];

export const YEAR_STYLES: ReadonlyArray<(year: number) => string> = [
  (year) => ` (${year})`,
  (year) => ` [${year}]`,
  (year) => ` - ${year}`,
  () => "",
];

export interface Country {
  code: string;
  name: string;
  /** Language version tag this country's titles carry. */
  version: string;
  channels: readonly string[];
  words: TitleWords;
}

export interface TitleWords {
  patterns: readonly string[];
  nouns: readonly string[];
  adjectives: readonly string[];
  places: readonly string[];
}

const FRENCH: TitleWords = {
  patterns: [
    "La Nuit des {N}",
    "Le Dernier {N}",
    "Les {N} de {P}",
    "{N} {A}",
    "L'Ombre du {N}",
    "Retour à {P}",
    "Un {N} pour {P}",
    "Le Secret de {P}",
  ],
  nouns: [
    "Loups",
    "Secret",
    "Gardien",
    "Rivière",
    "Hiver",
    "Voyageur",
    "Silence",
    "Mensonges",
    "Orages",
    "Tempête",
    "Frontière",
    "Passager",
  ],
  adjectives: ["Perdu", "Éternel", "Sauvage", "Interdit", "Brûlant", "Invisible"],
  places: ["Marseille", "Lyon", "Brest", "Montréal", "Genève", "Bruxelles", "Alger", "Nantes"],
};
const ENGLISH: TitleWords = {
  patterns: [
    "The {A} {N}",
    "{N} of {P}",
    "Return to {P}",
    "The Last {N}",
    "{A} {N}",
    "Beyond {P}",
    "Escape from {P}",
    "A {N} in {P}",
  ],
  nouns: [
    "Horizon",
    "Kingdom",
    "Storm",
    "Witness",
    "Heist",
    "Legacy",
    "Frontier",
    "Signal",
    "Shadow",
    "Harbor",
    "Protocol",
    "Echo",
  ],
  adjectives: ["Silent", "Broken", "Dark", "Hidden", "Final", "Golden", "Crimson", "Wild"],
  places: ["Boston", "Alaska", "Berlin", "Tokyo", "Havana", "the North", "Eden", "Cairo"],
};
const GERMAN: TitleWords = {
  patterns: ["Der {A} {N}", "Die {N} von {P}", "Im Schatten von {P}", "Das {N}", "Zurück nach {P}"],
  nouns: ["Wald", "Erbe", "Zeuge", "Sturm", "Spur", "Grenze", "Fluss", "Schweigen"],
  adjectives: ["Dunkle", "Letzte", "Stille", "Verlorene", "Kalte"],
  places: ["Hamburg", "Wien", "Zürich", "München", "Dresden", "Köln"],
};
const ITALIAN: TitleWords = {
  patterns: ["Il {N} di {P}", "La {A} {N}", "Ritorno a {P}", "L'ultimo {N}", "Notte a {P}"],
  nouns: ["Segreto", "Destino", "Viaggio", "Silenzio", "Porto", "Confine", "Sogno"],
  adjectives: ["Perduta", "Ultima", "Bella", "Oscura", "Lunga"],
  places: ["Napoli", "Roma", "Palermo", "Torino", "Venezia", "Lugano"],
};
const SPANISH: TitleWords = {
  patterns: ["El {N} de {P}", "La {A} {N}", "Regreso a {P}", "Los {N} {A}"],
  nouns: ["Secreto", "Camino", "Silencio", "Viaje", "Puerto", "Destino"],
  adjectives: ["Perdida", "Última", "Oscura", "Salvaje"],
  places: ["Sevilla", "Madrid", "Bilbao", "Valencia", "Lima"],
};

export const COUNTRIES: readonly Country[] = [
  {
    code: "FR",
    name: "FRANCE",
    version: "FR",
    channels: [
      "TF1",
      "France 2",
      "France 3",
      "France 5",
      "M6",
      "Arte",
      "C8",
      "W9",
      "TMC",
      "TFX",
      "BFM TV",
      "CNews",
      "LCI",
      "franceinfo",
      "Canal+",
      "Canal+ Sport",
      "Canal+ Cinéma",
      "RMC Sport",
      "beIN Sports",
      "OCS Max",
      "Gulli",
      "Paris Première",
      "6ter",
      "Chérie 25",
    ],
    words: FRENCH,
  },
  {
    code: "BE",
    name: "BELGIQUE",
    version: "FR",
    channels: [
      "La Une",
      "Tipik",
      "La Trois",
      "RTL TVI",
      "Club RTL",
      "Plug RTL",
      "LN24",
      "VTM",
      "Eén",
    ],
    words: FRENCH,
  },
  {
    code: "CH",
    name: "SUISSE",
    version: "FR",
    channels: [
      "RTS 1",
      "RTS 2",
      "SRF 1",
      "SRF zwei",
      "RSI LA 1",
      "Léman Bleu",
      "TeleZüri",
      "blue Sport",
    ],
    words: FRENCH,
  },
  {
    code: "DE",
    name: "DEUTSCHLAND",
    version: "DE",
    channels: [
      "Das Erste",
      "ZDF",
      "RTL",
      "SAT.1",
      "ProSieben",
      "VOX",
      "kabel eins",
      "Sky Sport",
      "Sky Cinema",
      "DAZN",
      "n-tv",
      "WELT",
      "3sat",
      "KiKA",
    ],
    words: GERMAN,
  },
  {
    code: "UK",
    name: "UNITED KINGDOM",
    version: "EN",
    channels: [
      "BBC One",
      "BBC Two",
      "ITV1",
      "Channel 4",
      "Channel 5",
      "Sky Atlantic",
      "Sky Sports Main Event",
      "TNT Sports",
      "Dave",
      "E4",
    ],
    words: ENGLISH,
  },
  {
    code: "US",
    name: "USA",
    version: "EN",
    channels: ["ABC", "CBS", "NBC", "FOX", "CNN", "ESPN", "HBO", "AMC", "TNT", "Discovery"],
    words: ENGLISH,
  },
  {
    code: "IT",
    name: "ITALIA",
    version: "IT",
    channels: [
      "Rai 1",
      "Rai 2",
      "Rai 3",
      "Canale 5",
      "Italia 1",
      "Rete 4",
      "La7",
      "Sky TG24",
      "DAZN IT",
    ],
    words: ITALIAN,
  },
  {
    code: "ES",
    name: "ESPAÑA",
    version: "ES",
    channels: ["La 1", "La 2", "Antena 3", "Cuatro", "Telecinco", "laSexta", "Movistar+"],
    words: SPANISH,
  },
  {
    code: "QC",
    name: "QUÉBEC",
    version: "FR",
    channels: ["TVA", "Noovo", "ICI Télé", "RDS", "Télé-Québec"],
    words: FRENCH,
  },
];

export const MOVIE_GENRES = [
  "ACTION",
  "COMÉDIE",
  "DRAME",
  "THRILLER",
  "HORREUR",
  "SCIENCE-FICTION",
  "ANIMATION",
  "DOCUMENTAIRE",
  "FAMILLE",
  "POLICIER",
  "AVENTURE",
  "ROMANCE",
];
export const SERIES_GENRES = [
  "DRAME",
  "POLICIER",
  "COMÉDIE",
  "SCIENCE-FICTION",
  "ANIMATION",
  "DOCUMENTAIRE",
  "THRILLER",
];
export const LIVE_THEMES = [
  "GÉNÉRALISTES",
  "SPORTS",
  "CINÉMA",
  "INFO",
  "ENFANTS",
  "DOCUMENTAIRES",
  "MUSIQUE",
];
export const STUDIO_CATEGORIES = ["NETFLIX", "DISNEY+", "PRIME VIDEO", "APPLE TV+", "CANAL+"];
export const ADULT_CATEGORIES = ["XXX | ADULTES", "FOR ADULTS +18", "|XXX| HOT"];

/** Version marks beyond the country's own language. */
export const EXTRA_VERSIONS = ["VOSTFR", "MULTI", "VO", "MULTI-SUB"];

export const PROGRAMME_TITLES = [
  "Le Journal",
  "Météo",
  "Le Grand Match",
  "Documentaire : Les Alpes",
  "Série : Les Enquêtes",
  "Magazine de la santé",
  "Jeu : Questions pour tous",
  "Cinéma : Le film du soir",
  "Dessins animés",
  "Tagesschau",
  "Sportschau",
  "Late Night Show",
  "Telegiornale",
  "Noticias 24h",
  "Concert live",
  "Talk-show — « Ça se discute »",
  "Motors: Grand Prix",
  "Ski alpin – Coupe du monde",
];

export const PEOPLE = [
  "Léa Martin",
  "Hugo Bernard",
  "Chloé Dubois",
  "Lucas Moreau",
  "Emma Laurent",
  "Jonas Weber",
  "Giulia Rossi",
  "Marco Bianchi",
  "Sofia García",
  "Noah Smith",
  "Olivia Brown",
  "Yuki Tanaka",
  "Amira Haddad",
  "Karim Benali",
  "Anna Schmidt",
  "Paul Keller",
];
