#!/usr/bin/env bash
# Runs the engine's bunnymark beside the hand-written GLES2 one under one X display (a private
# Xvfb when there is none) and prints each program's median frame time and its ratio to the
# chunked (170-quad draws) hand-written program of the same pass.
#   bench/bunnymark.sh [build dir] [N ...]     defaults: build/release, 1000 10000 50000
# PASSES=k repeats the whole set k times (default 1); TIMEOUT=s limits each run (default 180).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)
passes="${PASSES:-1}"
limit="${TIMEOUT:-180}"

if [ -z "${BUNNYMARK_DISPLAY_READY:-}" ]; then
  export BUNNYMARK_DISPLAY_READY=1
  exec "$here/scripts/with-display.sh" "$0" "$build" "${counts[@]}"
fi

run() {  # prints the median ms of one program run, or "failed"
  local line
  if line="$(timeout "$limit" "$@" 2>/dev/null | tail -n 1)" && [ -n "$line" ]; then
    echo "${line##* }"
  else
    echo failed
  fi
}

printf '%-7s %-6s %-22s %10s %8s\n' pass N program "ms/frame" ratio
for pass in $(seq 1 "$passes"); do
  for n in "${counts[@]}"; do
    base="$(run "$build/bench/bunnymark_gles2" chunked "$n")"
    for prog in "gles2 chunked" "gles2 onebuffer" "kestrune hardware" "kestrune buffer"; do
      set -- $prog
      if [ "$1 $2" = "gles2 chunked" ]; then
        ms="$base"
      elif [ "$1" = gles2 ]; then
        ms="$(run "$build/bench/bunnymark_gles2" "$2" "$n")"
      else
        ms="$(run "$build/bench/kestrune_bunnymark" "$2" "$n")"
      fi
      ratio="-"
      if [ "$ms" != failed ] && [ "$base" != failed ]; then
        ratio="$(awk -v a="$ms" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
      fi
      printf '%-7s %-6s %-22s %10s %8s\n' "$pass" "$n" "$prog" "$ms" "$ratio"
    done
  done
done
