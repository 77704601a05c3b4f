#!/usr/bin/env bash
# Checks that includes point down the layers:
#   engine/           nothing of ours but engine/
#   forms/            nothing of engine/, screens/, app/, assets/, tests/, tools/, bench/
#   forms/*.h|cpp, forms/gfx, forms/controls, forms/layout
#                     (the library apart from its backends) no X11 header and no backend
#   screens/          no backend, no X11, cairo or pango header, nothing of app/
# Prints every include that points the wrong way, as FILE:LINE: RULE: INCLUDE; exits 1 if any.
#   check-includes.sh [SOURCE_DIR]
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}" || exit 2

found=0
# check RULE DIR DEPTH REGEX: the includes of the sources below DIR (DEPTH levels deep)
# that match REGEX break RULE.
check() {
  local rule=$1 dir=$2 depth=$3 pattern=$4 hits
  hits=$(find "$dir" -maxdepth "$depth" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)")
  if [ -n "$hits" ]; then
    sed "s|^\([^:]*:[0-9]*\):|\1: $rule: |" <<<"$hits"
    found=1
  fi
}

check "engine includes nothing of ours" engine 99 '(forms|screens|app|assets|tests|tools|bench|fuzz)/'
check "forms includes no layer above it" forms 99 '(engine|screens|app|assets|tests|tools|bench|fuzz)/'
for dir in forms:1 forms/gfx:99 forms/controls:99 forms/layout:99; do
  check "the forms core includes no X11 header" "${dir%:*}" "${dir#*:}" 'X11/'
  check "the forms core includes no backend" "${dir%:*}" "${dir#*:}" 'forms/(x11|headless)/'
done
check "screens include no backend" screens 99 'forms/(x11|headless)/|X11/'
check "screens include no cairo or pango" screens 99 'cairo|pango'
check "screens include nothing of app" screens 99 'app/'

if [ "$found" -ne 0 ]; then
  echo "includes must point down: app -> screens -> forms, engine; the forms core and the screens never see a backend"
  exit 1
fi
echo "every include points down the layers"
