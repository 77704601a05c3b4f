#!/usr/bin/env bash
# Runs a Windows program under wine on an X server of its own (Xvfb, no window manager), in a
# wine prefix of its own (in-wine-prefix.sh), with pango's fontconfig font map as the program
# itself chooses it: for tests that need real windows in the same process.
#   scripts/windows/wine-on-xvfb.sh PROGRAM.exe [ARGUMENTS...]
# The server ends with the program.
set -euo pipefail
displayfd=$(mktemp "${TMPDIR:-/tmp}/verb-quiz-xvfb.XXXXXX")
Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 >"$displayfd" 2>/dev/null &
xvfb=$!
end_xvfb() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$displayfd"
}
trap end_xvfb EXIT
for _ in $(seq 100); do
  [ -s "$displayfd" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$displayfd" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=:$(head -1 "$displayfd")
export DISPLAY PANGOCAIRO_BACKEND=fc
unset WAYLAND_DISPLAY
status=0
"$(dirname "$0")/in-wine-prefix.sh" wine "$@" || status=$?
exit "$status"
