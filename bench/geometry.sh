# shellcheck shell=bash
# Sourced by the bench scripts: where the screens and their controls are, as the geometry tool
# (tools/geometry) prints them from the layouts.
#   LoadGeometry TOOL        runs TOOL and reads its table; sets the places every bench uses
#   Rect SCREEN CONTROL      "x,y,width,height" of a control in its screen's client area
#   At SCREEN CONTROL [DX]   "width,height,x,y": the screen's size and the control's centre,
#                            DX pixels to the right
#   Screen SCREEN            "width,height" of the screen's client area

# shellcheck disable=SC2034 # the places are read by the scripts that source this
LoadGeometry() {
  geometry_table=$("$1") || return 1
  FRAME_PROBE=$(Rect title Image1)
  TITLE_START=$(At title Label5)
  INSTRUCTIONS_START=$(At instructions StaticText1)
  QUESTION_OK=$(At question StaticText1)
}

Rect() {
  awk -v s="$1" -v c="$2" '$1 == "control" && $2 == s && $3 == c { print $4 "," $5 "," $6 "," $7 }' \
    <<<"$geometry_table"
}

At() {
  awk -v s="$1" -v c="$2" -v dx="${3:-0}" '$1 == "screen" && $2 == s { w = $3; h = $4 }
    $1 == "control" && $2 == s && $3 == c { x = $4 + int($6 / 2) + dx; y = $5 + int($7 / 2) }
    END { if (w && x != "") print w "," h "," x "," y }' <<<"$geometry_table"
}

Screen() { awk -v s="$1" '$1 == "screen" && $2 == s { print $3 "," $4 }' <<<"$geometry_table"; }
