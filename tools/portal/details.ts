// `get_vod_info` and `get_series_info` answers, in the shapes portals really send.

import { EPISODE_ID_BASE, type Catalog, type JsonRecord } from "./catalog";

function seconds(duration: number): string {
  const h = Math.floor(duration / 3600);
  const m = Math.floor((duration % 3600) / 60);
  const s = duration % 60;
  return [h, m, s].map((n) => String(n).padStart(2, "0")).join(":");
}

export function vodInfo(catalog: Catalog, index: number): JsonRecord {
  const film = catalog.film(index);
  const people = catalog.filmPeople(index);
  const streamId = Number(film.stream_id);
  const duration = 5400 + catalog.pick.below(3600, 70, index);
  const image = (kind: string) => `${catalog.imageBase}/images/${kind}/${streamId}.svg`;
  return {
    info: {
      kinopoisk_url: "",
      tmdb_id: film.tmdb === "" ? "" : String(film.tmdb),
      name: String(film.name),
      o_name: String(film.name),
      cover_big: image("poster"),
      movie_image: image("poster"),
      releasedate: `${film.year}-06-01`,
      episode_run_time: Math.round(duration / 60),
      youtube_trailer: catalog.pick.chance(0.5, 71, index) ? "dQw4w9WgXcQ" : "",
      director: people.director,
      actors: people.cast,
      cast: people.cast,
      description: `${film.name} : un film où rien ne se passe comme prévu.`,
      plot: `${film.name} : un film où rien ne se passe comme prévu.`,
      age: "",
      country: "France",
      genre: people.genre,
      backdrop_path: [image("backdrop")],
      duration_secs: duration,
      duration: seconds(duration),
      bitrate: 2500,
      rating: film.rating,
    },
    movie_data: {
      stream_id: streamId,
      name: String(film.name),
      added: film.added,
      category_id: String(film.category_id),
      category_ids: film.category_ids,
      container_extension: film.container_extension,
      custom_sid: "",
      direct_source: "",
    },
  };
}

/**
 * Seasons and episodes of a series. Odd series send episodes keyed by season; even ones as a
 * list indexed by season. Every twentieth repeats an episode in the next season, as some
 * portals do.
 */
export function seriesInfo(catalog: Catalog, index: number): JsonRecord {
  const series = catalog.series(index);
  const seriesId = Number(series.series_id);
  const seasonCount = 1 + catalog.pick.below(5, 80, index);
  const keyed: Record<string, JsonRecord[]> = {};
  const seasons: JsonRecord[] = [];
  let position = 0;
  for (let season = 1; season <= seasonCount; season++) {
    const count = 3 + catalog.pick.below(10, 81, index, season);
    const episodes: JsonRecord[] = [];
    for (let number = 1; number <= count; number++) {
      const id = EPISODE_ID_BASE + index * 100 + position++;
      const duration = 1200 + catalog.pick.below(2400, 82, index, id);
      episodes.push({
        id: String(id),
        episode_num: number,
        title: `${series.name} - S${String(season).padStart(2, "0")}E${String(number).padStart(2, "0")} - Épisode ${number}`,
        container_extension: catalog.pick.chance(0.7, 83, index) ? "mp4" : "mkv",
        info: {
          tmdb_id: "",
          releasedate: `${series.year}-01-${String(Math.min(28, number)).padStart(2, "0")}`,
          plot: number === 1 ? String(series.plot) : `Épisode ${number} de la saison ${season}.`,
          duration_secs: duration,
          duration: seconds(duration),
          movie_image: `${catalog.imageBase}/images/episode/${id}.svg`,
          rating: "",
          season: String(season),
        },
        custom_sid: "",
        added: String(Number(series.last_modified) - (count - number) * 604_800),
        season,
        direct_source: "",
      });
    }
    if (index % 20 === 0 && season > 1) episodes.push({ ...keyed[String(season - 1)][0] });
    keyed[String(season)] = episodes;
    seasons.push({
      air_date: `${series.year}-01-01`,
      episode_count: count,
      id: seriesId * 10 + season,
      name: `Saison ${season}`,
      overview: "",
      season_number: season,
      cover: `${catalog.imageBase}/images/cover/${seriesId}.svg`,
    });
  }
  const info = {
    name: series.name,
    cover: series.cover,
    plot: series.plot,
    cast: series.cast,
    director: series.director,
    genre: series.genre,
    releaseDate: series.releaseDate ?? series.release_date,
    last_modified: series.last_modified,
    rating: series.rating,
    rating_5based: series.rating_5based,
    backdrop_path: series.backdrop_path,
    youtube_trailer: series.youtube_trailer,
    episode_run_time: series.episode_run_time,
    category_id: series.category_id,
    tmdb: series.tmdb,
  };
  if (seriesId % 2 === 1) return { seasons, info, episodes: keyed };
  // Listed by season index; without a season field, the index tells the season.
  const listed: JsonRecord[][] = [[]];
  for (let season = 1; season <= seasonCount; season++) {
    listed.push(keyed[String(season)].map(({ season: _season, ...episode }) => episode));
  }
  return { seasons, info, episodes: listed };
}
