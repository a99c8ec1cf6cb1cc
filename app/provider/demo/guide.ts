// The demonstration programme guide: three programmes per channel around the load time, so
// that "now" always shows the evening news for the first half hour.
import type { Dict } from "../../state/records";
import type { ChannelGuide, LiveStream } from "../types";

const PROGRAMMES: ReadonlyArray<{ title: string; start: number; stop: number; text: string }> = [
  {
    title: "Journal de 20h",
    start: -1800,
    stop: 1800,
    text: "Le journal télévisé du soir avec les principales actualités locales et internationales.",
  },
  { title: "Soirée cinéma", start: 1800, stop: 9000, text: "Un film à découvrir en famille." },
  {
    title: "Documentaire",
    start: 9000,
    stop: 12600,
    text: "Un documentaire sur la nature suisse.",
  },
];

/** The guide of every channel, keyed by stream id; `now` is Unix seconds. */
export function demoGuide(channels: readonly LiveStream[], now: number): Dict<ChannelGuide> {
  const guide: Dict<ChannelGuide> = {};
  for (const channel of channels) {
    const id = String(channel.stream_id);
    guide[id] = {
      channel_id: id,
      events: PROGRAMMES.map((programme, index) => ({
        id: `${channel.name}-${index + 1}`,
        title: `${channel.name} — ${programme.title}`,
        description: programme.text,
        start_timestamp: now + programme.start,
        stop_timestamp: now + programme.stop,
      })),
    };
  }
  return guide;
}
