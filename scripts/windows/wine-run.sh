#!/usr/bin/env bash
# Runs a Windows program under wine with no display, in a wine prefix of its own that is made
# for it and removed after it, and ends that prefix's wine server with it.
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The program's fonts are the machine's, found and chosen by the Linux configuration's rules
# (fontconfig reads /etc/fonts and /usr/share/fonts through wine's drive Z:), with a cache in the
# wine prefix, not beside the machine's own; unless FONTCONFIG_FILE names another configuration.
set -euo pipefail
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verb-quiz-wine.XXXXXX")
export WINEPREFIX
end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap end_wine EXIT
# No display; no offer to install Mono or Gecko when the prefix is made.
unset DISPLAY WAYLAND_DISPLAY
# pango's fontconfig font map, not its Windows one: the same faces and rules as on Linux.
export PANGOCAIRO_BACKEND=fc
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${FONTCONFIG_FILE:-}" ]; then
  export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
  cat >"$FONTCONFIG_FILE" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>$WINEPREFIX/fontconfig</cachedir>
</fontconfig>
CONF
fi
wine "$@"
