#include "forms/gfx/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace forms {
namespace {

struct DescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

// The family is set by name, never parsed from a description string: a parser reads words
// such as "Roman" or "Bold" in a family name as styles.
DescriptionPtr Describe(FontSetUp& fonts, const Font& font, std::string_view text) {
  DescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), fonts.FamilyFor(font.family, text).c_str());
  pango_font_description_set_absolute_size(description.get(), font.height * PANGO_SCALE);
  pango_font_description_set_weight(description.get(),
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

// Grey antialiasing and fixed hinting, never subpixel, so that a render is the same on every
// backend and every run.
void FixFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  pango_cairo_context_set_resolution(context, 96);
  cairo_font_options_destroy(options);
}

// Layouts are made on a 1 x 1 image surface: its font options (which an image surface of any
// size shares) and its plain transformation are those of every surface the library paints.
PangoLayout* NewLayout() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cairo = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cairo);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  FixFontOptions(pango_layout_get_context(layout));
  pango_layout_context_changed(layout);
  return layout;
}

// ---- Wrapping at spaces only

// A run of the text between spaces and line breaks (byte offsets).
struct Word {
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::vector<Word> Words(std::string_view text) {
  constexpr std::string_view kBetweenWords = " \r\n";
  std::vector<Word> words;
  for (std::size_t begin = text.find_first_not_of(kBetweenWords);
       begin != std::string_view::npos;) {
    const std::size_t end = std::min(text.find_first_of(kBetweenWords, begin), text.size());
    words.push_back({begin, end});
    begin = text.find_first_not_of(kBetweenWords, end);
  }
  return words;
}

// The underline of `font`, and no line break inside any of `words`. Pango's own breaking
// (Unicode's line-breaking rules) would also break after a hyphen, a slash or a dash inside a
// word (`писать "-` / `ться"?`); the desktop's word wrap breaks at spaces only.
void SetAttributes(PangoLayout* layout, const Font& font, const std::vector<Word>& words) {
  PangoAttrList* attributes = pango_attr_list_new();
  if (font.underline) {
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  for (const Word& word : words) {
    PangoAttribute* whole = pango_attr_allow_breaks_new(FALSE);
    whole->start_index = static_cast<guint>(word.begin);
    whole->end_index = static_cast<guint>(word.end);
    pango_attr_list_insert(attributes, whole);
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
}

}  // namespace

void TextLayout::LayoutDeleter::operator()(PangoLayout* layout) const {
  g_object_unref(layout);
}

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;

bool TextLayout::Set(FontSetUp& fonts, std::string_view text, const Font& font, int wrap_width,
                     Alignment alignment) {
  if (layout_ && text == text_ && font.SameShape(font_) && wrap_width == wrap_width_ &&
      alignment == alignment_) {
    return false;
  }
  text_ = text;
  font_ = font;
  wrap_width_ = wrap_width;
  alignment_ = alignment;

  layout_.reset(NewLayout());
  PangoLayout* layout = layout_.get();
  const DescriptionPtr description = Describe(fonts, font, text);
  pango_layout_set_font_description(layout, description.get());
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  SetAttributes(layout, font, wrap_width > 0 ? Words(text) : std::vector<Word>{});
  if (wrap_width > 0) {
    pango_layout_set_width(layout, wrap_width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  if (alignment == Alignment::Center) {
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  }
  pango_layout_get_pixel_size(layout, &size_.width, &size_.height);
  if (wrap_width > 0 && size_.width > wrap_width) {
    LeaveWideWordsToPango(fonts, text, font, wrap_width);
  }
  return true;
}

// A word wider than the line may break inside, where pango finds a place; the others stay
// whole.
void TextLayout::LeaveWideWordsToPango(FontSetUp& fonts, std::string_view text, const Font& font,
                                       int wrap_width) {
  std::vector<Word> words = Words(text);
  std::erase_if(words, [&](const Word& word) {
    return MeasureText(fonts, text.substr(word.begin, word.end - word.begin), font).width >
           wrap_width;
  });
  SetAttributes(layout_.get(), font, words);
  pango_layout_get_pixel_size(layout_.get(), &size_.width, &size_.height);
}

Size MeasureText(FontSetUp& fonts, std::string_view text, const Font& font, int wrap_width) {
  TextLayout layout;
  layout.Set(fonts, text, font, wrap_width, Alignment::Left);
  return layout.PixelSize();
}

std::string ResolvedFamily(FontSetUp& fonts, const Font& font) {
  TextLayout layout;
  layout.Set(fonts, "x", font, 0, Alignment::Left);
  PangoContext* context = pango_layout_get_context(layout.Handle());
  const DescriptionPtr wanted = Describe(fonts, font, "x");
  PangoFont* loaded = pango_context_load_font(context, wanted.get());
  if (!loaded) {
    return {};
  }
  const DescriptionPtr got(pango_font_describe(loaded));
  g_object_unref(loaded);
  const char* family = pango_font_description_get_family(got.get());
  return family ? family : "";
}

}  // namespace forms
