// Title analysis throughput over catalog-sized name lists: film names generated from a seed in
// the conventions providers use, and the channel names and group titles of the shared playlists.
// Prints titles per second with cold memos (emptied before the pass) and warm memos (a second
// pass over the same names), per core (processor time of this process) and by the wall clock,
// how far analyse title + item tags is from its goal, and the time of the first category
// language call, which builds the name dictionary.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import {
  analyseTitle,
  categoryLanguage,
  categoryTags,
  channelNameAnalysis,
  clearTitleMemos,
  displayTitle,
  filmYear,
  itemTags,
} from "../../app/content/titles";
import { dropNameDictionary } from "../../app/content/titles/nameDictionary";

const FILM_COUNT = 300_000;
/** Goal of analyse title + item tags with cold memos, titles per second per core. */
const ANALYSE_GOAL = 1_000_000;
/** Display titles are memoised up to 5,000 names: a screen's worth of names stays warm. */
const SCREEN_NAMES = 4_000;
const SEED = 20_261_214;

/** mulberry32: a small deterministic generator, so every run measures the same names. */
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = (
  "Le La Les Un Une Des du de la Nuit Dernier Secret Retour Ombre Ville Amour Guerre Été Hiver " +
  "Mémoire Château Rivière Étoile Cœur Fils Père Mère Sœur The A Of Last Night Dark Lost Road " +
  "House Man Woman King Queen Return Rise Fall Story Time Blood River Stars Home Il Lo Gli " +
  "Notte Ultimo Segreto Città Amore Guerra Estate Cuore Padre Madre Der Die Das Letzte Nacht " +
  "Geheimnis Stadt Liebe Krieg Sommer Herz Vater Mutter Straße Tödliche Rückkehr El Los Noche " +
  "Último Secreto Ciudad Corazón 2 3 II III Part Chapter Spider-Man: Mission: Impossible Ça " +
  "Amélie Zoé Noël"
).split(" ");
const QUALITY = ["", "", "", "1080p", "720p", "4K", "UHD", "FHD", "HD", "4K HDR", "2160p DV", "SD"];
const VERSION = [
  "",
  "",
  "MULTI",
  "VOSTFR",
  "VF",
  "VFF",
  "TRUEFRENCH",
  "VO",
  "FR",
  "EN",
  "ITA",
  "DE",
];
const CODEC = ["", "", "", "", "HEVC", "x265", "H264", "WEB-DL", "BluRay", "AC3"];
const PREFIX = [
  "",
  "",
  "",
  "FR: ",
  "FR| ",
  "|FR| ",
  "[VOSTFR] ",
  "IT: ",
  "DE - ",
  "EN | ",
  "|NF| ",
  "NETFLIX - ",
  "ES: ",
];
const YEAR = [
  (y: number) => ` (${y})`,
  (y: number) => ` [${y}]`,
  (y: number) => ` - ${y}`,
  (y: number) => ` ${y}`,
  () => "",
];
const CATEGORIES = [
  "FR| FILMS",
  "FR| FILMS 4K",
  "FILMS VOSTFR",
  "|FR| NOUVEAUTÉS",
  "4K UHD",
  "IT| CINEMA",
  "CINEMA ITALIANO",
  "DE| KINO",
  "EN| MOVIES",
  "NETFLIX",
  "ACTION",
  "MULTI-AUDIO",
  "VOD AFRIQUE",
  "EX YU FILMOVI",
  "ES| PELÍCULAS",
  "TR| FİLMLER",
  "AR| أفلام",
  "KIDS",
];

interface Film {
  name: string;
  category: string;
  year?: string;
}

function generateFilms(count: number): Film[] {
  const next = random(SEED);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
  const films: Film[] = [];
  for (let index = 0; index < count; index++) {
    // A third of the names are other versions of an earlier work, as in real catalogs.
    const earlier = index > 10 && next() < 0.33 ? films[Math.floor(next() * index)] : undefined;
    const words = Array.from({ length: 1 + Math.floor(next() * 5) }, () => pick(WORDS));
    const title = earlier ? earlier.name.replace(/^\W*\w+\W+/, "") : words.join(" ");
    const year = 1950 + Math.floor(next() * 75);
    const tags = [pick(VERSION), pick(QUALITY), pick(CODEC)].filter(Boolean).join(" ");
    const name = `${pick(PREFIX)}${title}${pick(YEAR)(year)}${tags ? " " + tags : ""}`;
    films.push({ name, category: pick(CATEGORIES), year: next() < 0.5 ? String(year) : undefined });
  }
  // Catalogs arrive as JSON: parsing gives flat strings, where building them gave joined ones.
  return JSON.parse(JSON.stringify(films)) as Film[];
}

interface PlaylistNames {
  channels: string[];
  groups: string[];
}

function readPlaylists(): PlaylistNames {
  const folder = resolve(process.cwd(), "../shared/data/m3u");
  const channels: string[] = [];
  const groups = new Set<string>();
  if (!existsSync(folder)) {
    console.warn(`${folder} is missing: channel and group figures use no names.`);
    return { channels, groups: [] };
  }
  for (const file of readdirSync(folder).filter((file) => file.endsWith(".m3u8"))) {
    for (const line of readFileSync(join(folder, file), "utf8").split(/\r?\n/)) {
      if (!line.startsWith("#EXTINF")) continue;
      channels.push(line.slice(line.indexOf(",", line.lastIndexOf('"')) + 1).trim());
      const group = /group-title="([^"]*)"/.exec(line)?.[1];
      if (group) groups.add(group);
    }
  }
  return { channels, groups: [...groups] };
}

/**
 * Processor time of this process in milliseconds. The machine may be shared: wall-clock time
 * then includes waiting for a core, processor time measures the work per core.
 */
function cpuMilliseconds(): number {
  const { user, system } = process.cpuUsage();
  return (user + system) / 1000;
}

interface Timing {
  cpu: number;
  wall: number;
}

function time(run: () => void): Timing {
  const cpu = cpuMilliseconds();
  const wall = performance.now();
  run();
  return { cpu: cpuMilliseconds() - cpu, wall: performance.now() - wall };
}

function rate(count: number, milliseconds: number): string {
  return Math.round((count * 1000) / Math.max(milliseconds, 0.001))
    .toLocaleString("en")
    .padStart(12);
}

/** Runs `pass` over the names `repeat` times, reports the fastest run and answers its rate per core. */
function measure(
  label: string,
  count: number,
  repeat: number,
  before: () => void,
  pass: () => void,
): number {
  let best: Timing = { cpu: Infinity, wall: Infinity };
  for (let round = 0; round < repeat; round++) {
    before();
    const timing = time(pass);
    if (timing.cpu < best.cpu) best = timing;
  }
  console.log(
    `${label.padEnd(64)} ${rate(count, best.cpu)} /s per core  ${rate(count, best.wall)} /s wall  ` +
      `(${count.toLocaleString("en")} in ${best.cpu.toFixed(1)} ms processor time)`,
  );
  return (count * 1000) / Math.max(best.cpu, 0.001);
}

let sink = 0;

function main(): void {
  // The very first call pays for loading the platform's locale data as well.
  const firstCall = time(() => categoryLanguage("Films"));
  let rebuild: Timing = { cpu: Infinity, wall: Infinity };
  for (let round = 0; round < 10; round++) {
    dropNameDictionary();
    clearTitleMemos();
    const timing = time(() => categoryLanguage("Films"));
    if (timing.cpu < rebuild.cpu) rebuild = timing;
  }
  const ms = (timing: Timing) =>
    `${timing.cpu.toFixed(1)} ms processor, ${timing.wall.toFixed(1)} ms wall`;
  console.log(`name dictionary, first call of the process (with locale data): ${ms(firstCall)}`);
  console.log(`name dictionary, built again (best of 10): ${ms(rebuild)}`);

  const films = generateFilms(FILM_COUNT);
  const { channels, groups } = readPlaylists();
  const categoryNames = [...groups, ...new Set(films.map((film) => film.category))];
  const noop = () => {};

  const analyse = () => {
    for (const film of films) {
      const year = filmYear(film);
      const analysis = analyseTitle(film.name, year);
      sink += itemTags(analysis, categoryTags(film.category)).quality + analysis.key.length;
    }
  };
  measure(
    "analyse title + item tags, cold memos, first pass",
    films.length,
    1,
    clearTitleMemos,
    analyse,
  );
  const analyseRate = measure(
    "analyse title + item tags, cold memos (best of 5)",
    films.length,
    5,
    clearTitleMemos,
    analyse,
  );
  console.log(
    `analyse title + item tags, cold, against the goal of ${ANALYSE_GOAL.toLocaleString("en")} /s ` +
      `per core: ${(analyseRate / ANALYSE_GOAL).toFixed(2)} × the goal`,
  );
  measure("analyse title + item tags, warm memos (best of 5)", films.length, 5, noop, analyse);

  const display = () => {
    for (const film of films) sink += displayTitle(film.name, "movie").length;
  };
  measure(
    "display title (films), cold memos (best of 5)",
    films.length,
    5,
    clearTitleMemos,
    display,
  );
  measure(
    "display title (films), second pass (names far beyond the memo)",
    films.length,
    5,
    noop,
    display,
  );
  const screen = films.slice(0, SCREEN_NAMES);
  const displayScreen = (emptyFirst: boolean) => () => {
    for (let round = 0; round < 20; round++) {
      if (emptyFirst) clearTitleMemos();
      for (const film of screen) sink += displayTitle(film.name, "movie").length;
    }
  };
  measure(
    `display title (films), ${SCREEN_NAMES.toLocaleString("en")} names read 20 times, cold memos`,
    screen.length * 20,
    5,
    noop,
    displayScreen(true),
  );
  measure(
    `display title (films), ${SCREEN_NAMES.toLocaleString("en")} names read 20 times, warm memos`,
    screen.length * 20,
    5,
    noop,
    displayScreen(false),
  );

  const channelPass = () => {
    for (const name of channels) sink += channelNameAnalysis(name).quality;
  };
  measure(
    `channel name analysis (${channels.length} playlist names), cold (best of 20)`,
    channels.length,
    20,
    clearTitleMemos,
    channelPass,
  );
  measure(
    `channel name analysis (${channels.length} playlist names), warm (best of 20)`,
    channels.length,
    20,
    noop,
    channelPass,
  );

  const languagePass = () => {
    for (const name of categoryNames) sink += categoryLanguage(name)?.length ?? 0;
  };
  const prepared = () => {
    clearTitleMemos();
    categoryLanguage("Films");
    clearTitleMemos();
  };
  const withBuild = () => {
    dropNameDictionary();
    clearTitleMemos();
  };
  measure(
    `category language (${categoryNames.length} names) incl. dictionary build`,
    categoryNames.length,
    5,
    withBuild,
    languagePass,
  );
  measure(
    `category language (${categoryNames.length} names), cold memo (best of 20)`,
    categoryNames.length,
    20,
    prepared,
    languagePass,
  );
  measure(
    `category language (${categoryNames.length} names), warm memo (best of 20)`,
    categoryNames.length,
    20,
    noop,
    languagePass,
  );

  if (sink === 42) console.log("");
}

main();
