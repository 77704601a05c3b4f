#!/usr/bin/env bash
# Runs COMMAND with a wine prefix of its own (WINEPREFIX), made for it and removed after it, and
# ends that prefix's wine server with it; so every wine process the command starts ends too.
#   scripts/windows/in-wine-prefix.sh COMMAND [ARGUMENTS...]
# The prefix is made first, without a display, and its server waited for: a server left from
# making it would keep that display-less set-up, and windows could not be made later.
# Programs under wine find the machine's fonts by the Linux configuration's rules (fontconfig
# reads /etc/fonts and /usr/share/fonts through wine's drive Z:), with a cache in the prefix, not
# beside the machine's own; unless FONTCONFIG_FILE names another configuration.
set -euo pipefail
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verb-quiz-wine.XXXXXX")
export WINEPREFIX
end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap end_wine EXIT
# No offer to install Mono or Gecko when the prefix is made.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
(unset DISPLAY WAYLAND_DISPLAY && wineboot -i >/dev/null 2>&1 && wineserver -w)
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
status=0
"$@" || status=$?
exit "$status"
