#pragma once
// The look of the standard controls, drawn in one place: 3D edges, bevel rules, the etched
// group frame, radio marks, progress blocks, the static-text frame, the menu bar, the hint
// popup. Rectangles are in the canvas's current coordinates.

#include <cstdint>
#include <string_view>

#include "forms/gfx/Bevels.h"
#include "forms/gfx/Canvas.h"
#include "forms/gfx/Font.h"
#include "forms/gfx/FontSetUp.h"

namespace forms {

inline constexpr Font kMenuFont{.family = "MS Sans Serif", .height = 11};
inline constexpr Font kHintFont{.family = "MS Sans Serif", .height = 11, .color = kInfoText};
inline constexpr int kRadioSize = 12;

// A raised or lowered edge `width` pixels wide along the inside of `rect`; returns the rect
// inside it.
Rect DrawEdge(Canvas& canvas, const Rect& rect, BevelCut cut, int width);
// Outer and inner panel bevels; returns the rect inside both.
Rect DrawPanelBevels(Canvas& canvas, const Rect& rect, BevelCut outer, BevelCut inner, int width);
void DrawBevel(Canvas& canvas, const Rect& rect, BevelShape shape, BevelCut style);
void DrawGroupFrame(Canvas& canvas, const Rect& rect, std::string_view caption, const Font& font,
                    Color background);
void DrawRadio(Canvas& canvas, Point top_left, bool checked);
void DrawVerticalProgress(Canvas& canvas, const Rect& rect, double fraction);
// The static-text frame: outer edge, inner edge (1 pixel each), then a border line; returns
// the rect inside them.
Rect DrawStaticTextFrame(Canvas& canvas, const Rect& rect, BevelCut outer, BevelCut inner,
                         bool border);
int StaticTextFrameWidth(BevelCut outer, BevelCut inner, bool border);
// The classic focus cue: a 1-pixel dotted outline inside `rect`, every other pixel.
void DrawFocusRect(Canvas& canvas, const Rect& rect);
// Where the focus cue of a text laid out in `box` goes: the text's extent with two pixels
// beside it and one above and below, within the box.
Rect FocusRectAround(const Rect& box, Size text, Alignment alignment, bool center_vertically);
// Where the focus cue of a static text goes: around its text as FocusRectAround places it
// where that leaves a clear pixel to the frame; where the text fills the frame, on the outer
// edge's ring of `all` (with an outer edge), so that the cue touches neither the border nor the
// text and its underline.
Rect StaticTextFocusRect(const Rect& all, const Rect& inside, Size text, Alignment alignment,
                         bool outer_edge);

// `selected`: the keyboard is in the menu bar (F10); the item shows a raised edge.
void DrawMenuBar(Canvas& canvas, const Rect& bar, std::string_view caption, bool pressed,
                 bool selected = false);
Rect MenuItemRect(FontSetUp& fonts, std::string_view caption);  // in menu-bar coordinates
Size HintSize(FontSetUp& fonts, std::string_view text);
void DrawHint(Canvas& canvas, Size size, std::string_view text);

}  // namespace forms
