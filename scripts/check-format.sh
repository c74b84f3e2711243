#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it (.clang-format), and
# names the files. `scripts/check-format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find bench cmake fuzz server src tests -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 50 "$formatter" -i
  exit 0
fi
bad=$(printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 50 "$formatter" --dry-run 2>&1 |
  grep -o '^[^:]*\.\(cpp\|h\):' | sort -u | tr -d ':' || true)
if [ -n "$bad" ]; then
  echo "not formatted (scripts/check-format.sh --fix formats them):"
  echo "$bad"
  exit 1
fi
