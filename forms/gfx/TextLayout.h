#pragma once
// A text laid out in a font, ready to be measured and drawn any number of times.
//
// Laying a text out (splitting it into runs and shaping them with the font) costs several
// times more than drawing it, and most texts on a screen never change between repaints: a
// control that keeps its TextLayout pays for the layout once. Set lays the text out again only
// when one of its arguments differs from the last call.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "forms/gfx/Font.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/Geometry.h"

using PangoLayout = struct _PangoLayout;  // NOLINT(bugprone-reserved-identifier): pango's name

namespace forms {

enum class Alignment : std::uint8_t { Left, Center };

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // `text` in the shape of `font` (its colour plays no part), in the family `fonts` picks for
  // it; with `wrap_width` > 0, wrapped at
  // spaces within it (a word wider than that breaks where pango finds a place). Centred lines
  // centre within the wrap width, or among themselves when nothing wraps. "\r", "\n" and "\r\n"
  // each start a new line. True when it laid the text out anew.
  bool Set(FontSetUp& fonts, std::string_view text, const Font& font, int wrap_width,
           Alignment alignment);

  bool Empty() const { return text_.empty(); }
  Size PixelSize() const { return size_; }
  PangoLayout* Handle() const { return layout_.get(); }

 private:
  struct LayoutDeleter {
    void operator()(PangoLayout* layout) const;
  };

  void LeaveWideWordsToPango(FontSetUp& fonts, std::string_view text, const Font& font,
                             int wrap_width);

  std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
  std::string text_;
  Font font_;
  int wrap_width_ = 0;
  Alignment alignment_ = Alignment::Left;
  Size size_;
};

// The size of `text` in `font`; with `wrap_width` > 0, wrapped at spaces within it.
Size MeasureText(FontSetUp& fonts, std::string_view text, const Font& font, int wrap_width = 0);

// The family the font system loads for `font` on this machine (after the fallback list).
std::string ResolvedFamily(FontSetUp& fonts, const Font& font);

}  // namespace forms
