#!/usr/bin/env bash
# Runs a Windows program under wine with no display, in a wine prefix of its own
# (in-wine-prefix.sh), with pango's fontconfig font map as the program itself chooses it: the
# headless suites draw with the same faces and rules as on Linux.
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
unset DISPLAY WAYLAND_DISPLAY
export PANGOCAIRO_BACKEND=fc
exec "$(dirname "$0")/in-wine-prefix.sh" wine "$@"
