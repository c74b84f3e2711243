#!/usr/bin/env bash
# Writes cmake/startup-order.txt: the program's own functions that run up to the tab bar's
# first frame, one mangled symbol a line, in the order the profile lists them. The link
# puts them side by side at the front of the code (lld's --symbol-ordering-file), so the
# start touches a few pages of it instead of most. Run after changing what start-up does;
# a stale list costs only speed, never correctness.
# Needs a built program (cmake --build build --target yunduoli), valgrind and Xvfb.
# Usage: scripts/make-startup-order.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
program="$build/src/yunduoli"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# As the start-up benchmark runs it (app/FirstFrameRun.h): its own data folder with the
# guide already seen, a service that refuses at once, the probe that quits at the frame.
mkdir -p "$work/data/data"
version="$(sed -n 's/^shortVersion=//p' config/yunduoli.ini)"
printf '[General]\nNewFeatureVersionKey=%s\n' "$version" >"$work/data/data/userdefaults.ini"
export YUNDUOLI_DATA_DIR="$work/data" YUNDUOLI_FIRST_FRAME_PROBE=1 QTWEBENGINE_DISABLE_SANDBOX=1
for host in MAIN COMMUNITY SHOP IMAGE TEST PROBE; do
  export "YUNDUOLI_HOSTS_$host=http://127.0.0.1:1/"
done

xvfb-run -a -s '-screen 0 1024x768x24' valgrind --tool=callgrind --demangle=no \
  --compress-strings=yes --callgrind-out-file="$work/out" "$program" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; exit 1; }
grep -q '^first-frame ' "$work/log" || { echo "the program reported no first frame" >&2; exit 1; }

# Keep the functions whose object is the program (valgrind names part of its code "???"
# only), then those that the program itself defines: ob= names the object, fn= the
# function that the cost lines below belong to.
awk -v program="$(realpath "$program")" '
  # Splits "(id) name" or "(id)" or "name"; an id is defined by its first mention, which
  # may come in a call line (cob=, cfn=) before it names the current object or function.
  function resolve(line, table,    id, rest) {
    if (match(line, /^\([0-9]+\)/)) {
      id = substr(line, 1, RLENGTH); rest = substr(line, RLENGTH + 2)
      if (rest != "") table[id] = rest
      return table[id]
    }
    return line
  }
  /^c?ob=/ { name = resolve(substr($0, index($0, "=") + 1), objects); if ($0 ~ /^ob=/) current = name; next }
  /^cfn=/ { resolve(substr($0, 5), functions); next }
  /^fn=/ {
    name = resolve(substr($0, 4), functions)
    if ((current == program || current == "???") && name ~ /^[A-Za-z_][A-Za-z0-9_.$]*$/ && !(name in seen)) {
      seen[name] = 1
      print name
    }
  }
' "$work/out" >"$work/order"
[ -s "$work/order" ] || { echo "no function of the program was found in the profile" >&2; exit 1; }
{
  echo "# The program's functions run up to the first frame (lld --symbol-ordering-file)."
  echo "# Written by scripts/make-startup-order.sh; do not edit by hand."
  cat "$work/order"
} >cmake/startup-order.txt
echo "cmake/startup-order.txt: $(wc -l <"$work/order") functions"
