#!/usr/bin/env bash
# Runs a command with an X display: the current one when there is one, otherwise a private Xvfb.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
# -noreset: the server otherwise resets whenever its last client leaves, and a program or test
# that connects during the reset finds no display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
