// The look of the standard controls: every line the library draws of a control's chrome is
// drawn here, in the fixed classic colour scheme of Colors.h.
//
// Sections: edges and bevels, frames, focus cue, marks and bars, menu bar, hint.

#include "forms/gfx/Style.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "forms/gfx/Colors.h"

namespace forms {

// ---- Edges and bevels

Rect DrawEdge(Canvas& canvas, const Rect& rect, BevelCut cut, int width) {
  if (cut == BevelCut::None) {
    return rect;
  }
  // The light comes from the upper left: a raised edge is bright there and dark at the lower
  // right, a lowered one the reverse.
  const Color top_left = cut == BevelCut::Raised ? kButtonHighlight : kButtonShadow;
  const Color bottom_right = cut == BevelCut::Raised ? kButtonShadow : kButtonHighlight;
  Rect r = rect;
  // Each pass draws a ring one pixel wide and steps inside it: a 10 x 10 rect with `width` 2
  // returns 6 x 6. A rect too small for all the rings ends the loop early.
  for (int i = 0; i < width && !r.Empty(); ++i) {
    canvas.HLine(r.x, r.Right(), r.y, top_left);
    canvas.VLine(r.x, r.y, r.Bottom(), top_left);
    // Drawn after the top and left lines, the bottom and right ones take the upper right and lower
    // left corners.
    canvas.HLine(r.x, r.Right(), r.Bottom() - 1, bottom_right);
    canvas.VLine(r.Right() - 1, r.y, r.Bottom(), bottom_right);
    r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
  }
  return r;
}

Rect DrawPanelBevels(Canvas& canvas, const Rect& rect, BevelCut outer, BevelCut inner, int width) {
  // An outer cut of None returns `rect` unchanged, so the inner bevel then starts at the very
  // edge.
  const Rect inside_outer = DrawEdge(canvas, rect, outer, width);
  return DrawEdge(canvas, inside_outer, inner, width);
}

void DrawBevel(Canvas& canvas, const Rect& rect, BevelShape shape, BevelCut style) {
  // Lowered: the shadow line comes first (top or left), the highlight second.
  const bool lowered = style != BevelCut::Raised;
  // BevelCut::None counts as lowered here, whereas DrawEdge draws nothing for it.
  const Color first = lowered ? kButtonShadow : kButtonHighlight;
  const Color second = lowered ? kButtonHighlight : kButtonShadow;
  const int right = rect.Right();
  const int bottom = rect.Bottom();
  switch (shape) {
    case BevelShape::BottomLine:
      // Both lines stay inside the rect: with `bottom` 20 they are rows 18 and 19.
      canvas.HLine(rect.x, right, bottom - 2, first);
      canvas.HLine(rect.x, right, bottom - 1, second);
      break;
    case BevelShape::TopLine:
      canvas.HLine(rect.x, right, rect.y, first);
      canvas.HLine(rect.x, right, rect.y + 1, second);
      break;
    case BevelShape::LeftLine:
      canvas.VLine(rect.x, rect.y, bottom, first);
      canvas.VLine(rect.x + 1, rect.y, bottom, second);
      break;
    case BevelShape::RightLine:
      canvas.VLine(right - 2, rect.y, bottom, first);
      canvas.VLine(right - 1, rect.y, bottom, second);
      break;
    case BevelShape::Box:
      // Two outlines, each a pixel smaller than the rect and the second shifted by (1, 1), make
      // the etched groove. In a 20 x 10 rect both are 19 x 9, and the second ends exactly at the
      // rect's right and bottom. It is drawn last, so it wins where the two cross.
      canvas.FrameRect({rect.x, rect.y, rect.width - 1, rect.height - 1}, first);
      canvas.FrameRect({rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 1}, second);
      break;
  }
}

// ---- Frames

void DrawGroupFrame(Canvas& canvas, const Rect& rect, std::string_view caption, const Font& font,
                    Color background) {
  // An empty caption is measured as "X", so that the top line sits where it would with a one-line
  // caption in the same font.
  const Size text = MeasureText(canvas.Fonts(), caption.empty() ? "X" : caption, font);
  // The top line runs through the middle of the caption: a text 13 high puts it 6 pixels below
  // rect.y.
  const int line_y = rect.y + text.height / 2;
  const Rect etched{rect.x, line_y, rect.width, rect.Bottom() - line_y};
  DrawBevel(canvas, etched, BevelShape::Box, BevelCut::Lowered);
  if (caption.empty()) {
    return;
  }
  // Two pixels of background go on each side of the text. The cap leaves 6 pixels of line at the
  // right as at the left: in a rect 100 wide, a text 120 wide gets a label of 88, from 6 to 94.
  const Rect label{rect.x + 6, rect.y, std::min(text.width + 4, rect.width - 12), text.height};
  // The fill cuts the gap in the line already drawn, so it has to come after the bevel and before
  // the text.
  canvas.FillRect(label, background);
  canvas.DrawText({label.x + 2, label.y, label.width - 2, label.height}, caption, font, {});
}

Rect DrawStaticTextFrame(Canvas& canvas, const Rect& rect, BevelCut outer, BevelCut inner,
                         bool border) {
  Rect r = DrawEdge(canvas, rect, outer, 1);
  r = DrawEdge(canvas, r, inner, 1);
  if (border && !r.Empty()) {
    canvas.FrameRect(r, kWindowFrame);
    r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
  }
  return r;
}

int StaticTextFrameWidth(BevelCut outer, BevelCut inner, bool border) {
  // Must agree with what DrawStaticTextFrame takes off each side: a raised outer edge, no inner
  // edge and a border make 2.
  return (outer != BevelCut::None) + (inner != BevelCut::None) + (border ? 1 : 0);
}

// ---- Focus cue

void DrawFocusRect(Canvas& canvas, const Rect& rect) {
  if (rect.Empty()) {
    return;
  }
  // Dots on alternate pixels of one checkerboard, so the corners line up.
  const auto dot = [&](int x, int y) {
    // The parity is that of the canvas coordinates, not of the distance from the rect's corner, so
    // moving the rect by one pixel along one axis swaps which of its pixels are dotted.
    if (((x + y) & 1) == 0) {
      canvas.Pixel(x, y, kWindowText);
    }
  };
  for (int x = rect.x; x < rect.Right(); ++x) {
    dot(x, rect.y);
    dot(x, rect.Bottom() - 1);
  }
  // The corners belong to the rows above, so the columns leave out the first and last row.
  for (int y = rect.y + 1; y < rect.Bottom() - 1; ++y) {
    dot(rect.x, y);
    dot(rect.Right() - 1, y);
  }
}

Rect FocusRectAround(const Rect& box, Size text, Alignment alignment, bool center_vertically) {
  const int width = std::min(text.width, box.width);
  const int height = std::min(text.height, box.height);
  int x = box.x;
  if (alignment == Alignment::Center) {
    x += (box.width - width) / 2;
  }
  const int y = center_vertically ? box.y + (box.height - height) / 2 : box.y;
  // In a box of 100 x 20 at (0, 0), a text of 40 x 13 centred both ways sits at (30, 3) and gets
  // the cue {28, 2, 44, 15}. Left-aligned, the cue would start at x = -2; the intersection cuts it
  // to 0 and the width to 42.
  return Rect{x - 2, y - 1, width + 4, height + 2}.Intersect(box);
}

Rect StaticTextFocusRect(const Rect& all, const Rect& inside, Size text, Alignment alignment,
                         bool outer_edge) {
  const Rect around = FocusRectAround(inside, text, alignment, true);
  const Rect clear{inside.x + 1, inside.y + 1, inside.width - 2, inside.height - 2};
  // `around` fits when intersecting it with `clear` takes nothing away. With `inside` from 0 to
  // 100, a centred text 94 wide gives a cue from 1 to 99, which fits; one 95 wide gives a cue
  // starting at 0, which does not.
  const bool fits = around.Intersect(clear) == around;
  // The outer ring is used only when the cue does not fit, an outer edge exists, and the frame
  // takes up some room (`inside` differs from `all`).
  return fits || !outer_edge || inside == all ? around : all;
}

// ---- Marks and bars

namespace {

// The classic mark by its shape, for scales other than 1: the same rings as the 12-pixel
// drawing below, at the device's resolution, split between the shaded and the lit side along
// the diagonal from the upper right to the lower left.
void DrawRadioShape(Canvas& canvas, Point top_left, bool checked) {
  // With kRadioSize 12 the centre is at 6: the outer ring covers radii 5 to 6, the inner ring 4 to
  // 5, the well everything below 4, and the dot everything below 2.
  constexpr double kCentre = kRadioSize / 2.0;
  canvas.ShadeDevicePixels({top_left.x, top_left.y, kRadioSize, kRadioSize},
                           [checked](double x, double y) -> std::optional<Color> {
                             const double r = std::hypot(x - kCentre, y - kCentre);
                             const bool shaded = x + y < kRadioSize;
                             // The tests run from the outside in, so each needs only its lower
                             // bound; reordering them would let one ring swallow another.
                             if (r >= kCentre) {
                               return std::nullopt;
                             }
                             if (r >= kCentre - 1) {
                               return shaded ? kButtonShadow : kButtonHighlight;
                             }
                             if (r >= kCentre - 2) {
                               return shaded ? kDarkShadow : kButtonFace;
                             }
                             return checked && r < 2 ? kWindowText : kWhite;
                           });
}

}  // namespace

void DrawRadio(Canvas& canvas, Point top_left, bool checked) {
  if (canvas.Scale() != 1.0) {
    DrawRadioShape(canvas, top_left, checked);
    return;
  }
  // The classic 12-pixel mark: an outer ring in shadow (upper left) and highlight (lower
  // right), an inner ring in dark shadow and button face, a white well, and the dot.
  static constexpr const char* kMark[kRadioSize] = {
      "....SSSS....", "..SSDDDDSS..", ".SDDWWWWDFH.", ".SDWWWWWWFH.",
      "SDWWWWWWWWFH", "SDWWWWWWWWFH", "SDWWWWWWWWFH", "SDWWWWWWWWFH",
      ".SDWWWWWWFH.", ".SFFWWWWFFH.", "..HHFFFFHH..", "....HHHH....",
  };
  static constexpr const char* kDot[4] = {".XX.", "XXXX", "XXXX", ".XX."};
  for (int y = 0; y < kRadioSize; ++y) {
    for (int x = 0; x < kRadioSize; ++x) {
      Color color;
      switch (kMark[y][x]) {
        case 'S':
          color = kButtonShadow;
          break;
        case 'H':
          color = kButtonHighlight;
          break;
        case 'D':
          color = kDarkShadow;
          break;
        case 'F':
          color = kButtonFace;
          break;
        case 'W':
          color = kWhite;
          break;
        default:
          // This continues the loop over x, not the switch: a '.' is left undrawn, so the
          // background shows at the corners, and `color` is never read unset.
          continue;
      }
      // The dot fills columns and rows 4 to 7, four pixels from each side. The range tests come
      // first so that kDot is never indexed outside 0 to 3.
      const bool in_dot = x >= 4 && x < 8 && y >= 4 && y < 8 && kDot[y - 4][x - 4] == 'X';
      canvas.Pixel(top_left.x + x, top_left.y + y, checked && in_dot ? kWindowText : color);
    }
  }
}

void DrawVerticalProgress(Canvas& canvas, const Rect& rect, double fraction) {
  canvas.FillRect(rect, kButtonFace);
  // A 1-pixel sunken border.
  canvas.HLine(rect.x, rect.Right(), rect.y, kButtonShadow);
  canvas.VLine(rect.x, rect.y, rect.Bottom(), kButtonShadow);
  canvas.HLine(rect.x, rect.Right(), rect.Bottom() - 1, kButtonHighlight);
  canvas.VLine(rect.Right() - 1, rect.y, rect.Bottom(), kButtonHighlight);
  // The inset of 2 is the border's pixel plus one of button face between it and the blocks.
  const Rect area{rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4};
  if (area.Empty()) {
    return;
  }
  // A fraction outside 0 to 1 is clamped, and the product is cut, not rounded: 0.5 of 95 gives 47.
  const int filled = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * area.height);
  // A block is two thirds as high as the bar is wide, and at least 2 pixels: an area 16 wide gives
  // 10.
  const int block = std::max(2, area.width * 2 / 3);
  constexpr int kGap = 2;
  canvas.Push(area, {0, 0});
  // Blocks stack upwards from the bottom, and one is drawn whole as soon as `filled` passes its
  // start. With `filled` 25 and blocks of 10 they start at 0, 12 and 24, so the third reaches 34,
  // beyond `filled`.
  for (int start = 0; start < filled; start += block + kGap) {
    canvas.FillRect({area.x, area.Bottom() - start - block, area.width, block}, kSelection);
  }
  canvas.Pop();
}

// ---- Menu bar

namespace {
constexpr int kMenuItemPadding = 7;
}

Rect MenuItemRect(FontSetUp& fonts, std::string_view caption) {
  const Size text = MeasureText(fonts, caption, kMenuFont);
  // A caption 30 wide gives an item 44 wide. Driver::ClickMenuNow aims at the middle of this same
  // rect, so a change here moves both the drawing and the scripted click.
  return {0, 1, text.width + 2 * kMenuItemPadding, 17};
}

void DrawMenuBar(Canvas& canvas, const Rect& bar, std::string_view caption, bool pressed,
                 bool selected) {
  canvas.FillRect(bar, kButtonFace);
  if (caption.empty()) {
    return;
  }
  const Rect item = MenuItemRect(canvas.Fonts(), caption).Translated(bar.x, bar.y);
  // Pressed wins over selected: an item that is both shows the lowered edge.
  if (pressed) {
    DrawEdge(canvas, item, BevelCut::Lowered, 1);
  } else if (selected) {
    DrawEdge(canvas, item, BevelCut::Raised, 1);
  }
  // A pressed caption moves one pixel right and down, while its edge stays in place.
  const int shift = pressed ? 1 : 0;
  canvas.DrawText(item.Translated(shift, shift), caption, kMenuFont,
                  {.alignment = Alignment::Center, .center_vertically = true});
}

// ---- Hint

namespace {
// HintSize adds the paddings on both sides and DrawHint offsets the text by one of them, so both
// must use the same values.
constexpr int kHintPaddingX = 4;
constexpr int kHintPaddingY = 2;
}  // namespace

Size HintSize(FontSetUp& fonts, std::string_view text) {
  const Size size = MeasureText(fonts, text, kHintFont);
  // A text of 80 x 13 makes a popup of 88 x 17.
  return {size.width + 2 * kHintPaddingX, size.height + 2 * kHintPaddingY};
}

void DrawHint(Canvas& canvas, Size size, std::string_view text) {
  // The popup is drawn from (0, 0), so the canvas origin has to be its upper left corner.
  const Rect all{0, 0, size.width, size.height};
  canvas.FillRect(all, kInfoBackground);
  canvas.FrameRect(all, kInfoText);
  canvas.DrawText({kHintPaddingX, kHintPaddingY, size.width - kHintPaddingX, size.height}, text,
                  kHintFont, {});
}

}  // namespace forms
