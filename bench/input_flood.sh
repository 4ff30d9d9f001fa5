#!/usr/bin/env bash
# Floods a real window with key presses and measures how the engine's loop copes: the key_flood
# test program under one X display (a private Xvfb when there is none) gets N presses and
# releases of eight letters in turn, then ESCAPE, from key_flooder (XTest, as fast as the X server
# takes them). For each N it prints how long the flood took to send, how long until the program
# had seen ESCAPE and ended, the longest time between two of its frames (start-up aside, until
# ESCAPE), how many presses and releases it got, and how many of those came out of turn.
#   bench/input_flood.sh [build dir] [N ...]     defaults: build/release, 10000 30000 60000
# FLOOD=clicks sends clicks of the left button over the window instead of keys. TIMEOUT=s limits
# each run (default 300).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 30000 60000)
limit="${TIMEOUT:-300}"
mode=()
[ "${FLOOD:-keys}" = clicks ] && mode=(clicks)

if [ -z "${INPUT_FLOOD_DISPLAY_READY:-}" ]; then
  export INPUT_FLOOD_DISPLAY_READY=1
  exec "$here/scripts/with-display.sh" "$0" "$build" "${counts[@]}"
fi

subject="$build/tests/program/subjects/key_flood"
flooder="$build/tests/program/subjects/key_flooder"
for p in "$subject" "$flooder"; do
  [ -x "$p" ] || { echo "no $p: build the key_flood and key_flooder targets" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }

printf '%8s %8s %8s %14s %9s %9s %12s\n' N "send s" "seen s" "longest gap ms" presses releases "out of turn"
for n in "${counts[@]}"; do
  out="$work/out-$n.txt"
  timeout "$limit" "$subject" >"$out" 2>"$work/err-$n.txt" &
  pid=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name Gravelorn | head -n 1)"
  timeout 10 xdotool windowfocus --sync "$window" mousemove --window "$window" 320 240
  start=$(now_ms)
  timeout "$limit" "$flooder" "${mode[@]}" "$n"
  sent=$(now_ms)
  status=0
  wait "$pid" || status=$?
  seen=$(now_ms)
  line="$(grep -o 'flood presses .*' "$out" || true)"
  if [ $status -ne 0 ] || [ -z "$line" ]; then
    printf '%8s %8s failed (exit %s)\n' "$n" "$(((sent - start) / 1000))" "$status"
    continue
  fi
  set -- $line  # flood presses P releases R out of turn W longest frame gap G ms
  awk -v n="$n" -v a=$((sent - start)) -v b=$((seen - start)) -v p="$3" -v r="$5" -v w="$9" -v g="${13}" \
    'BEGIN { printf "%8s %8.1f %8.1f %14s %9s %9s %12s\n", n, a / 1000, b / 1000, g, p, r, w }'
done
