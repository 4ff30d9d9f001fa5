#!/usr/bin/env bash
# Runs a Windows program under Wine, in the project's own Wine prefix (build/wine unless
# WINEPREFIX says else), which is made on first use. Wine's own diagnostics stay off and no
# desktop integration (menus, file associations, the Mono or Gecko installers) is set up.
#
#   scripts/cross/wine-run.sh PROGRAM.exe [ARGS...]
#   scripts/cross/wine-run.sh --stop          ends the prefix's Wine processes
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
      timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&- || {
        echo "wine-run: wineboot did not finish within 180 s" >&2
        exit 1
      }
      timeout 60 wineserver -w 9>&- || true
      touch "$WINEPREFIX/.kestrune-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine's own processes (its server, services and the desktop process that the first windowed
# program starts) outlive the program that started them and keep its standard output and error
# open: a test whose output is read through a pipe then never ends. So they are started here,
# once per prefix and X display, with nothing open, and the server stays up for 10 minutes after
# the last program (scripts/cross/wine-run.sh --stop ends it at once).
session_pid() {
  local p
  for p in $(pgrep -f 'explorer.exe /desktop' || true); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return
    fi
  done
}
if [ "${1:-}" = "--stop" ]; then
  wineserver -k 2>/dev/null || true
  rm -f "$WINEPREFIX/.kestrune-session"
  exit 0
fi
(
  flock 8
  stamp=$WINEPREFIX/.kestrune-session
  pid=$(session_pid)
  # The display by its name and its authority file (xvfb-run makes a new one for each server).
  display="${DISPLAY:-} ${XAUTHORITY:-}"
  if [ -n "$pid" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$pid $display" ]; then exit 0; fi
  # Another display, or a session gone: a fresh session for this display.
  # (The lock's descriptor is not handed on: the processes that stay would hold the lock.)
  wineserver -k 8>&- 2>/dev/null || true
  wineserver -w 8>&- 2>/dev/null || true
  wineserver -p600 </dev/null >/dev/null 2>&1 8>&- || true
  # A windowed call brings up the desktop process (without a display, the services only).
  timeout 60 "$wine" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 8>&- || true
  echo "$(session_pid) $display" >"$stamp"
) 8>"$WINEPREFIX.session.lock"
exec "$wine" "$@"
