#pragma once
// The lines a text takes when TextLayout wraps it, read back from pango: for checks of where
// it breaks.

#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/gfx/TextLayout.h"

namespace forms_test {

struct TextLine {
  std::string text;
  bool wrapped = false;  // its paragraph goes on on the next line
  int width = 0;         // pixels, trailing spaces included
};

inline std::vector<TextLine> WrappedLines(forms::FontSetUp& fonts, std::string_view text,
                                          const forms::Font& font, int width) {
  forms::TextLayout layout;
  layout.Set(fonts, text, font, width, forms::Alignment::Left);
  std::vector<TextLine> lines;
  for (const GSList* item = pango_layout_get_lines_readonly(layout.Handle()); item != nullptr;
       item = item->next) {
    auto* line = static_cast<PangoLayoutLine*>(item->data);
    if (line->is_paragraph_start == 0 && !lines.empty()) {
      lines.back().wrapped = true;
    }
    PangoRectangle logical{};
    pango_layout_line_get_pixel_extents(line, nullptr, &logical);
    lines.push_back({std::string(text.substr(static_cast<std::size_t>(line->start_index),
                                             static_cast<std::size_t>(line->length))),
                     false, logical.width});
  }
  return lines;
}

}  // namespace forms_test
