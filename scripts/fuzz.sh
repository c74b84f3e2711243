#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
. scripts/ccache-env.sh
scripts/configure.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DYD_BUILD_FUZZ=ON \
  -DYD_BUILD_TESTS=OFF -DYD_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target yd_fuzz_targets >/dev/null
for target in build-fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="fuzz/corpus/${name#fuzz_}"
  work="$(mktemp -d)"
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
