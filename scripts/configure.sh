#!/usr/bin/env bash
# Configures a build folder: scripts/configure.sh <folder> [cmake options...]
# A compiler cache outside the clone (ccache's own folder, ~/.cache/ccache) lets a
# later build on this machine, even of another clone, reuse what was compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$1"
shift
options=()
if command -v ccache >/dev/null 2>&1; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYD_DEBUG_INFO="${YD_DEBUG_INFO:-full}" "${options[@]}" "$@" >/dev/null
