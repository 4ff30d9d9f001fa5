#!/usr/bin/env bash
# Writes the native build's picture of the fixed scene (tests/web/subjects/fixed_scene.cpp) to
# the PNG file $1: the subject runs under an X display (a private Xvfb when there is none) in a
# 640 x 480 window until it traces "scene fixed", and the window is captured.
#   KESTRUNE_NATIVE_DIR   the native build (default: build/release)
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${KESTRUNE_NATIVE_DIR:-$root/build/release}
subject=$native/game/fixed_scene
[ -x "$subject" ] || { echo "native_picture: no $subject (build the release preset first)" >&2; exit 2; }
if [ -z "${INSIDE_DISPLAY:-}" ]; then
  INSIDE_DISPLAY=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi
log=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT
(cd "$(dirname "$subject")" && KESTRUNE_NO_MESSAGEBOX=1 exec ./fixed_scene --freeze) >"$log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q "scene fixed" "$log" && break
  kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
grep -q "scene fixed" "$log" || { echo "native_picture: the scene was not fixed in 30 s" >&2; cat "$log" >&2; exit 1; }
sleep 0.5
window=$(timeout 10 xdotool search --sync --pid "$pid" --name Gravelorn | head -n 1)
timeout 20 import -window "$window" "$out"
