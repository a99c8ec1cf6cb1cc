#!/usr/bin/env bash
# Installs what building and testing Ondeo needs on Debian 12: the Debian
# packages below and the npm packages of package-lock.json. Quick when all is
# present: it only asks dpkg and compares the lock file with node_modules.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libglib2.0-dev libglib2.0-dev-bin
  nlohmann-json3-dev libsodium-dev libgtest-dev googletest
  xvfb xauth webkit2gtk-driver dbus-x11
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  mpv ffmpeg minisign openssl imagemagick
  nodejs npm clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The machine may carry its own Node.js; Debian's is only needed when none is there.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}"); missing=("${missing[@]/npm/}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# node_modules is current when it was installed from this very lock file.
lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat node_modules/.ondeo-lock-hash 2>/dev/null)" != "$lock_hash" ]; then
  echo "install-deps: npm ci"
  if [ -d node_modules ]; then npm install --no-audit --no-fund; else npm ci --no-audit --no-fund; fi
  echo "$lock_hash" > node_modules/.ondeo-lock-hash
fi
