#include "forms/TextLayout.h"

#include <pango/pangocairo.h>

namespace forms {
namespace {

struct DescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

// The family is set as a list, never parsed from a description string: a parser reads words
// such as "Roman" or "Bold" in a family name as styles.
DescriptionPtr Describe(const Font& font) {
  DescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), FontFamilies(font.family).c_str());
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

}  // namespace

void TextLayout::LayoutDeleter::operator()(PangoLayout* layout) const {
  g_object_unref(layout);
}

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;

bool TextLayout::Set(std::string_view text, const Font& font, int wrap_width, Alignment alignment) {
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
  const DescriptionPtr description = Describe(font);
  pango_layout_set_font_description(layout, description.get());
  if (font.underline) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  if (wrap_width > 0) {
    pango_layout_set_width(layout, wrap_width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  if (alignment == Alignment::Center) {
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  }
  pango_layout_get_pixel_size(layout, &size_.width, &size_.height);
  return true;
}

Size MeasureText(std::string_view text, const Font& font, int wrap_width) {
  TextLayout layout;
  layout.Set(text, font, wrap_width, Alignment::Left);
  return layout.PixelSize();
}

std::string ResolvedFamily(const Font& font) {
  TextLayout layout;
  layout.Set("x", font, 0, Alignment::Left);
  PangoContext* context = pango_layout_get_context(layout.Handle());
  const DescriptionPtr wanted = Describe(font);
  PangoFont* loaded = pango_context_load_font(context, wanted.get());
  if (!loaded) {
    return {};
  }
  const DescriptionPtr got(pango_font_describe(loaded));
  g_object_unref(loaded);
  const char* family = pango_font_description_get_family(got.get());
  return family ? family : "";
}

void StartFontSetUp() {
  pango_cairo_font_map_get_default();
}

}  // namespace forms
