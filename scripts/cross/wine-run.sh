#!/usr/bin/env bash
# Runs a Windows program under Wine, in the project's own Wine prefix (build/wine unless
# WINEPREFIX says else), which is made on first use. Wine's own diagnostics stay off and no
# desktop integration (menus, file associations, the Mono or Gecko installers) is set up.
#
#   scripts/cross/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
export WINEARCH=win64
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || { echo "wine-run: wine is not installed" >&2; exit 127; }

if ! [ -f "$WINEPREFIX/.kestrune-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if ! [ -f "$WINEPREFIX/.kestrune-ready" ]; then
      # A prefix half made by an interrupted run is made again.
      rm -rf "$WINEPREFIX"
      timeout 180 "$wine" wineboot --init >/dev/null 2>&1 || {
        echo "wine-run: wineboot did not finish within 180 s" >&2
        exit 1
      }
      timeout 60 wineserver -w || true
      touch "$WINEPREFIX/.kestrune-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
