// Posters, logos and backdrops: small SVG pictures, a colour per id.

import type { ServerResponse } from "node:http";

const SIZES: Record<string, [number, number]> = {
  logo: [256, 256],
  poster: [300, 450],
  cover: [300, 450],
  backdrop: [1280, 720],
  episode: [640, 360],
};

export function sendImage(response: ServerResponse, kind: string, file: string): boolean {
  const size = SIZES[kind];
  const match = /^([0-9]+)\.svg$/.exec(file);
  if (!size || !match) return false;
  const [width, height] = size;
  const hue = (Number(match[1]) * 47) % 360;
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">` +
    `<rect width="100%" height="100%" fill="hsl(${hue},45%,35%)"/>` +
    `<text x="50%" y="50%" fill="#fff" font-family="sans-serif" font-size="${Math.round(height / 10)}" ` +
    `text-anchor="middle" dominant-baseline="middle">${kind} ${match[1]}</text></svg>`;
  response.writeHead(200, { "content-type": "image/svg+xml", "cache-control": "max-age=86400" });
  response.end(svg);
  return true;
}
