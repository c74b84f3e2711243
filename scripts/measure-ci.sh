#!/usr/bin/env bash
# Measures CI as a new machine meets it: a fresh clone of HEAD, an empty compiler cache,
# `.ci/run` on the given cores (two unless told). Prints CPU minutes (user + system)
# and wall minutes. Usage: scripts/measure-ci.sh [cores, e.g. 0,1] [log file]
set -euo pipefail
cd "$(dirname "$0")/.."
cores="${1:-0,1}"
log="${2:-/tmp/yunduoli-measure-ci.log}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks "$PWD" "$work/clone"
mkdir -p "$work/ccache"
echo "measuring $(git rev-parse --short HEAD) on cores $cores; log: $log"
timing="$work/time"
set +e
( cd "$work/clone" && CCACHE_DIR="$work/ccache" /usr/bin/time -o "$timing" -f '%U %S %e' \
    taskset -c "$cores" bash .ci/run ) >"$log" 2>&1
status=$?
set -e
read -r user sys wall <"$timing" || true
tests="$(grep -oE '[0-9]+ tests? ran|tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)"
awk -v u="$user" -v s="$sys" -v w="$wall" -v c="$cores" -v st="$status" -v t="$tests" 'BEGIN {
  printf "cold CI on cores %s: exit %d; CPU %.1f + %.1f = %.1f min; wall %.1f min; %s\n",
         c, st, u / 60, s / 60, (u + s) / 60, w / 60, t }'
exit "$status"
