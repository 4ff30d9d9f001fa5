#!/usr/bin/env bash
# The engine's CPU time a frame, natively and in the web page, for the same scene (the page
# tests' fixed scene, running): the median time from the start of a frame's enterFrame to the
# end of its drawing, over 120-frame spans after the first. Needs the release build and the web
# build (scripts/web.sh build):
#
#   bench/web_frame_cpu.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${KESTRUNE_NATIVE_DIR:-$root/build/release}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

(cd "$native/game" && timeout 12 "$root/scripts/with-display.sh" ./fixed_scene) >"$log" 2>&1 || true
native_ms=$(sed -n 's/.*frame cpu \([0-9.e+-]*\) ms$/\1/p' "$log" | tail -n +2 | sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}')
[ -n "$native_ms" ] || { echo "no figures from the native build:" >&2; cat "$log" >&2; exit 1; }

page_ms=$(NODE_PATH="$root/build/web-node/node_modules" KESTRUNE_PAGE_DIR="$root/build/web/page" \
  KESTRUNE_SOURCE="$root" timeout 120 node "$root/tests/web/page_test.cjs" frame-cpu |
  sed -n 's/^page frame cpu \([0-9.e+-]*\) ms$/\1/p')
[ -n "$page_ms" ] || { echo "no figures from the page" >&2; exit 1; }

awk -v n="$native_ms" -v p="$page_ms" 'BEGIN {
  printf "frame cpu, native: %.3f ms\nframe cpu, page:   %.3f ms\npage / native:     %.2f\n", n, p, p / n }'
