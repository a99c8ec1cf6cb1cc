#!/usr/bin/env bash
# Builds the store reader fuzzer with clang's libFuzzer and runs it.
# Usage: run_store_reader_fuzz.sh BUILD_DIR [RUNS]   (RUNS 0 = until stopped)
# `make test` runs a short bounded pass; run longer passes by hand, e.g.
#   tests/fuzz/run_store_reader_fuzz.sh build-fuzz 0
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?build directory}"
runs="${2:-200000}"
mkdir -p "$out"
binary="$out/store_reader_fuzz"
sources=("$root/tests/fuzz/store_reader_fuzz.cpp" "$root/src/store/store_reader.cpp"
         "$root/src/store/store_writer.cpp")
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root/src/store/store_format.h" -newer "$binary")" ]; then
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "${sources[@]}" -o "$binary"
fi
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
# New inputs go to the temporary corpus; the seeds in the repository stay as they are.
"$binary" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
  "$corpus" "$root/tests/fuzz/store_reader_seeds" 2>&1 | tail -n 3
