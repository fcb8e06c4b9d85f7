#!/usr/bin/env bash
# Starts the built application; refuses clearly when there is no display to show it on.
set -euo pipefail
binary="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "velvorn: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it under a virtual one: xvfb-run -a make run" >&2
  exit 1
fi
exec "$binary"
