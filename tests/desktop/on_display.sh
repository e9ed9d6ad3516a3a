#!/usr/bin/env bash
# Runs a command on an X server of its own, big enough for the 640 x 1096 window. Xvfb
# picks a free display itself (-displayfd), so tests start their servers side by side
# where xvfb-run -a would race for the same number.
set -u
exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 720x1200x24 -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
if ! read -r -u "$ready" display; then
  echo "on_display.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
