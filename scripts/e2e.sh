#!/usr/bin/env bash
# Runs the end-to-end suite against an already built program, inside a virtual
# display and a private desktop bus (so the single-instance name is ours).
# Usage: scripts/e2e.sh [path/to/ondeo] [vitest arguments…]
set -euo pipefail
cd "$(dirname "$0")/.."

binary="${1:-build/ondeo}"
[[ $# -gt 0 ]] && shift
if [[ ! -x "$binary" ]]; then
  echo "e2e: $binary is not built" >&2
  exit 1
fi
export ONDEO_BINARY="$(realpath "$binary")"
export ONDEO_E2E_OUT="${ONDEO_E2E_OUT:-$(dirname "$ONDEO_BINARY")/e2e-output}"
# Software rendering: the virtual display has no GPU.
export LIBGL_ALWAYS_SOFTWARE=1
export WEBKIT_DISABLE_DMABUF_RENDERER=1

exec xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
  dbus-run-session --config-file=tests/e2e/session-bus.conf -- npx vitest run --config vitest.e2e.config.ts "$@"
