import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { bundledFonts } from "./assets/fonts.plugin";

// The page is served by the native host from memory on its own origin; every
// asset path is absolute so deep single-page paths resolve the same files.
export default defineConfig({
  root: "assets",
  base: "/",
  publicDir: "public",
  plugins: [react(), bundledFonts()],
  build: {
    outDir: "../build/app",
    emptyOutDir: true,
    target: "safari16",
    sourcemap: false,
    chunkSizeWarningLimit: 4096,
  },
  worker: { format: "es" },
});
