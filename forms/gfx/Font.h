#pragma once
// A text font as the layouts give it: family, character height in pixels, weight, underline
// and colour.

#include <string_view>

#include "forms/gfx/Colors.h"

namespace forms {

struct Font {
  // A family name as the layouts spell it ("MS Sans Serif", "Times New Roman"). It must name
  // static storage (a string literal): fonts live in constexpr tables and are copied freely.
  // Painting resolves it through a fallback list (FontSetUp::Families).
  std::string_view family = "MS Sans Serif";
  int height = 11;  // character height in pixels (the em size, without internal leading)
  bool bold = false;
  bool underline = false;
  Color color = kWindowText;

  friend bool operator==(const Font&, const Font&) = default;

  // Same shape of text, whatever the colour: a change that needs no re-measuring.
  bool SameShape(const Font& o) const {
    return family == o.family && height == o.height && bold == o.bold && underline == o.underline;
  }
};

inline constexpr Font kDefaultFont{};

}  // namespace forms
