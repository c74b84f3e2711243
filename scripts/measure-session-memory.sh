#!/usr/bin/env bash
# Measures the memory of a logged-in session: the program in a virtual display against a
# fresh stand-in service, logged in as the demo account, then ROUNDS (50 unless told)
# rounds of clicks through the five tabs; prints the resident and peak memory after the
# login and every ten rounds, and the bare window's peak beside them.
# Needs a built program, service and bench (cmake --build build), Xvfb and xdotool.
# Usage: scripts/measure-session-memory.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-50}"
data="$(mktemp -d)"
display=":$((70 + RANDOM % 19))"
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$data"
}
trap finish EXIT

Xvfb "$display" -screen 0 800x700x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
sleep 1
./build/server/yunduoli-server --port 0 --data "$data/srv" --seed server/seed >"$data/port" 2>"$data/srv.log" &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port="$(grep -m1 -oE '[0-9]+' "$data/port" || true)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the stand-in service did not start" >&2; exit 1; }
b="http://127.0.0.1:$port"
export YUNDUOLI_HOSTS_MAIN=$b/main/ YUNDUOLI_HOSTS_COMMUNITY=$b/community/ YUNDUOLI_HOSTS_SHOP=$b/shop/ \
  YUNDUOLI_HOSTS_IMAGE=$b/images/ YUNDUOLI_HOSTS_TEST=$b/test/ YUNDUOLI_HOSTS_PROBE=$b/ \
  YUNDUOLI_KITS_PAYMENTHOST=$b/pay/ YUNDUOLI_KITS_PARTNERHOST=$b/partner/ QTWEBENGINE_DISABLE_SANDBOX=1 \
  YUNDUOLI_DATA_DIR="$data/app"
./build/src/yunduoli >"$data/app.log" 2>&1 &
app=$!
pids+=($app)

click() { xdotool mousemove "$1" "$2" click 1; }
memory() { # resident and peak of the program, MiB
  awk '/^VmRSS:/ {r=$2} /^VmHWM:/ {h=$2} END {printf "resident %.1f MiB, peak %.1f MiB", r/1024, h/1024}' "/proc/$app/status"
}

# The guide, the login gate, the demo account and its new-device SMS check (the window's
# coordinates, 320x568 at the top left).
sleep 4
click 92 347; sleep 0.5                                   # an update alert, if any: "稍后再说"
for _ in 1 2 3; do xdotool mousemove 280 300 mousedown 1 mousemove 150 300 mousemove 20 300 mouseup 1; sleep 1; done
click 160 482; sleep 2
click 224 545; sleep 1; click 32 545; sleep 2
click 170 107; xdotool type --delay 20 13800138000; click 170 148; xdotool type --delay 20 taozi2026; click 160 235
sleep 3; click 160 305; sleep 1.5; click 227 331; sleep 2
code="$(grep 13800138000 "$data/srv.log" | grep -oE '[0-9]{6}$' | tail -n 1)"
sleep 2; click 200 219; xdotool type --delay 20 "$code"; click 160 298; sleep 4
echo "logged in: $(memory)"

for round in $(seq 1 "$rounds"); do
  for x in 32 96 160 224 288; do
    click "$x" 545
    sleep 0.4
  done
  if [ $((round % 10)) -eq 0 ]; then
    echo "after $round rounds: $(memory)"
  fi
done
kill -0 "$app" 2>/dev/null || { echo "the program ended during the rounds" >&2; exit 1; }

# The probe prints "first-frame <peak KiB> <time stamp>": the memory is the second field.
bare="$(YUNDUOLI_DATA_DIR="$data/bare" ./build/bench/yd_bench_bare_window | awk '$1 == "first-frame" {print $2; exit}')"
[ -n "$bare" ] || { echo "the bare window reported no first frame" >&2; exit 1; }
awk -v k="$bare" 'BEGIN {printf "bare window at its first frame: peak %.1f MiB\n", k/1024}'
