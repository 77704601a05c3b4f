#!/usr/bin/env bash
# Regenerates every picture and icon in this folder from the sources in src/.
#   assets/regenerate.sh            rewrite the JPEGs and PNGs next to this script
#   assets/regenerate.sh --sheet    also write a contact sheet to build-assets-sheet/contact.png
# Needs Debian's librsvg2-bin (rsvg-convert), libjpeg-turbo-progs (cjpeg), python3 and
# fonts-liberation2 (the banner's lettering). They are tools for this script only, not for the build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C SOURCE_DATE_EPOCH=0

for tool in rsvg-convert cjpeg python3; do
  command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool is missing" >&2; exit 1; }
done

# name width height: a picture drawn in src/NAME.svg, or computed by src/NAME.py (which writes a PPM).
pictures=(
  "geese 596 563"
  "feather 696 478"
  "scales 486 640"
  "bookworm 120 100"
  "plaid 72 72"
  "owl 100 100"
  "dove 100 100"
  "owl_glasses 100 100"
  "wallpaper 180 350"
  "welcome 310 110"
  "quill_inkwell 112 105"
  "flowers 80 73"
)

# The pictures whose boxes are larger at twice the density than the pictures themselves: each
# also drawn at twice its size, as NAME@2x.jpg, for desktops at 192 dpi and more.
doubled=(bookworm plaid owl dove owl_glasses wallpaper welcome quill_inkwell flowers)

to_ppm() {  # name width height scale out -> a PPM of the picture at scale x its size
  local name=$1 width=$2 height=$3 scale=$4 out=$5
  if [ -f "$here/src/$name.py" ]; then
    python3 "$here/src/$name.py" "$out" "$scale"
  else
    rsvg-convert --width "$((width * scale))" --height "$((height * scale))" \
      --background-color white -o "$work/$name.png" "$here/src/$name.svg"
    python3 "$here/tools/pngtool.py" ppm "$work/$name.png" "$out"
  fi
}

for entry in "${pictures[@]}"; do
  read -r name width height <<<"$entry"
  to_ppm "$name" "$width" "$height" 1 "$work/$name.ppm"
  # Baseline, 8 bits, YCbCr: what the program's decoder expects.
  cjpeg -quality 90 -optimize -dct int -outfile "$here/$name.jpg" "$work/$name.ppm"
  if [[ " ${doubled[*]} " == *" $name "* ]]; then
    to_ppm "$name" "$width" "$height" 2 "$work/$name@2x.ppm"
    cjpeg -quality 90 -optimize -dct int -outfile "$here/$name@2x.jpg" "$work/$name@2x.ppm"
  fi
done

for icon in book globe; do
  rsvg-convert --width 32 --height 32 -o "$work/$icon.png" "$here/src/${icon}_icon.svg"
  python3 "$here/tools/pngtool.py" icon "$work/$icon.png" "$here/$icon.png" "$here/src/${icon}_icon.svg"
done

# The window icon in the other sizes task bars and switchers ask for, drawn from the same
# source with smooth edges; the 32-pixel one above keeps its 16 colours.
for size in 16 24 48 64; do
  rsvg-convert --width "$size" --height "$size" -o "$here/globe_$size.png" "$here/src/globe_icon.svg"
done

# The book for the icon theme, which menus and software centres show: the scalable source
# itself, and PNGs of the sizes they ask for. The 16 and 22 pixel ones have drawings of their
# own on their pixel grids; scaled down from the 32-pixel grid they grey over.
theme="$here/theme"
mkdir -p "$theme"
cp "$here/src/book_icon.svg" "$theme/verb-quiz.svg"
for size in 16 22 24 32 48 64 128 256; do
  source="$here/src/book_icon.svg"
  [ -f "$here/src/book_icon_$size.svg" ] && source="$here/src/book_icon_$size.svg"
  rsvg-convert --width "$size" --height "$size" -o "$theme/verb-quiz-$size.png" "$source"
done

if [ "${1:-}" = "--sheet" ]; then
  sheet="$(dirname "$here")/build-assets-sheet"
  mkdir -p "$sheet"
  python3 "$here/tools/contact_sheet.py" "$here" "$sheet/contact.svg"
  rsvg-convert -o "$sheet/contact.png" "$sheet/contact.svg"
  echo "contact sheet: $sheet/contact.png"
fi
