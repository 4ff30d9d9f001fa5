#!/usr/bin/env bash
# Runs the release game for MINUTES (default 30) under a private Xvfb with random keys and, every
# 30 s, a resize to a random size from 1 x 1 to 1600 x 1200 and back to 640 x 480. Resident memory
# is sampled every 10 s, always at 640 x 480, and the growth from minute 2 to the end is printed:
# all of it, and its anonymous part (heaps and buffers, without the pages of code and other
# files that the process has touched, such as the GL driver's compiler).
# SOAK_GAME=path runs another build of the game; SOAK_LOG=file keeps the samples there as well.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
game=${SOAK_GAME:-build/release/game/gravelorn}
if [ -z "${SOAK_GAME:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target gravelorn >/dev/null
fi
game=$(realpath "$game")

if [ -z "${SOAK_INNER:-}" ]; then
  SOAK_INNER=1 SOAK_GAME="$game" exec timeout $((minutes * 60 + 300)) \
    xvfb-run -a -s "-screen 0 1700x1300x24" "$0" "$minutes"
fi

log=${SOAK_LOG:-/dev/null}
x() { timeout 10 xdotool "$@" >/dev/null 2>&1 || true; }
# Resident and anonymous resident kB.
rss_kb() { awk '/^VmRSS:/ { r = $2 } /^RssAnon:/ { a = $2 } END { print r, a }' "/proc/$1/status"; }

cd "$(dirname "$game")"
"$game" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do
  window=$(timeout 5 xdotool search --sync --onlyvisible --pid "$pid" --name Gravelorn 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "soak: no game window" >&2; exit 1; }
x windowfocus "$window"

keys=(q d space q d space Left Right Up Down Return Escape Tab grave a z)
RANDOM=1
start=$(date +%s)
end=$((start + minutes * 60))
next_sample=$start
next_resize=$((start + 30))
base_kb=""
base_min=""
echo "minute rss_kb anon_kb" | tee -a "$log"
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$pid" 2>/dev/null || { echo "soak: the game ended early" >&2; exit 1; }
  now=$(date +%s)
  if [ "$now" -ge "$next_resize" ]; then
    x windowsize "$window" $((RANDOM % 1600 + 1)) $((RANDOM % 1200 + 1))
    sleep 2
    x windowsize "$window" 640 480
    sleep 1
    next_resize=$((now + 30))
  elif [ "$now" -ge "$next_sample" ]; then
    kb=$(rss_kb "$pid")
    minute=$(awk -v s=$((now - start)) 'BEGIN { printf "%.2f", s / 60 }')
    echo "$minute $kb" | tee -a "$log"
    if [ -z "$base_kb" ] && [ $((now - start)) -ge 120 ]; then
      base_kb=$kb
      base_min=$minute
    fi
    next_sample=$((next_sample + 10))
  else
    key=${keys[$((RANDOM % ${#keys[@]}))]}
    x keydown "$key"
    sleep 0.$((RANDOM % 3 + 1))
    x keyup "$key"
  fi
done
last_kb=$(rss_kb "$pid")
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
if [ -n "$base_kb" ]; then
  awk -v a="$base_kb" -v b="$last_kb" -v m="$base_min" -v n="$minutes" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "soak: resident memory %d kB at minute %s, %d kB at minute %d: growth %.2f%%\n", x[1], m, y[1], n, (y[1] - x[1]) * 100 / x[1]
    printf "soak: anonymous part %d kB at minute %s, %d kB at minute %d: growth %.2f%%\n", x[2], m, y[2], n, (y[2] - x[2]) * 100 / x[2] }' |
    tee -a "$log"
fi
echo "soak: the game exited with $status" | tee -a "$log"
[ "$status" -eq 0 ]
