// Serves the bundled interface font under "/fonts/…": copied from its npm package into the
// build output, and answered from node_modules by the development server. Nothing is fetched.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import type { Plugin } from "vite";

/** The font files the style sheet names, by their public name under "/fonts/". */
const FONT_FILES: Readonly<Record<string, string>> = {
  "inter-latin.woff2": "inter-latin-wght-normal.woff2",
  "inter-latin-ext.woff2": "inter-latin-ext-wght-normal.woff2",
};

function fontPath(file: string): string {
  const require = createRequire(import.meta.url);
  const root = dirname(require.resolve("@fontsource-variable/inter/package.json"));
  return join(root, "files", file);
}

export function bundledFonts(): Plugin {
  return {
    name: "ondeo-bundled-fonts",
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const name = request.url?.startsWith("/fonts/") ? request.url.slice(7) : "";
        const file = FONT_FILES[name];
        if (!file) return next();
        response.setHeader("Content-Type", "font/woff2");
        response.end(readFileSync(fontPath(file)));
      });
    },
    generateBundle() {
      for (const [name, file] of Object.entries(FONT_FILES))
        this.emitFile({
          type: "asset",
          fileName: `fonts/${name}`,
          source: readFileSync(fontPath(file)),
        });
    },
  };
}
