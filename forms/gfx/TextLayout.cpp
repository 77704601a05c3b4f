#include "forms/gfx/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "forms/gfx/FallbackFaces.h"

namespace forms {
namespace {

// ---- The font set-up, once per process, as fontconfig's configuration is

struct FontSetUp {
  FcConfig* config = nullptr;  // the configuration pango's font map uses, once read
  bool faces_added = false;    // the program's own faces (FallbackFaces.h) are in it
  bool layouts_made = false;   // pango may have listed its fonts: an addition is told to it
};

// The set-up, its configuration read: the first call waits for the reading that pango's font
// map does on a thread of its own (StartFontSetUp started it, or this call does). Asking
// fontconfig for its configuration before that reading has ended would make fontconfig load
// it a second time, on this thread.
FontSetUp& ReadySetUp() {
  static FontSetUp set_up = [] {
    FontSetUp ready;
    PangoFontMap* font_map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(font_map)) {
      // Waits for the reading; null while the font map uses fontconfig's current one.
      ready.config = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(font_map));
    }
    if (ready.config == nullptr) {
      ready.config = FcConfigGetCurrent();
    }
    return ready;
  }();
  return set_up;
}

void AddOwnFaces(FontSetUp& set_up) {
  if (set_up.faces_added) {
    return;
  }
  set_up.faces_added = true;
  PangoFontMap* font_map = pango_cairo_font_map_get_default();
  if (AddFallbackFaces(set_up.config) > 0 && set_up.layouts_made &&
      PANGO_IS_FC_FONT_MAP(font_map)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(font_map));
  }
}

// The characters a face must have to show `text`: all but the controls (line breaks).
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

CharSetPtr LettersOf(std::string_view text) {
  CharSetPtr letters(FcCharSetCreate());
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    const gunichar c = g_utf8_get_char_validated(at, end - at);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      break;  // not UTF-8 from here on: pango shows it as it can
    }
    if (c > ' ') {
      FcCharSetAddChar(letters.get(), c);
    }
    at = g_utf8_next_char(at);
  }
  return letters;
}

// A family fontconfig picks, and the characters its face has.
struct Picked {
  std::string family;
  CharSetPtr letters;
};

// The family fontconfig picks from a fallback list ("a,b,c"), if any; with `letters`, a face
// that has them outranks the order of the list (fontconfig weighs coverage before family).
std::optional<Picked> PickFace(FcConfig* config, const std::string& list,
                               const FcCharSet* letters) {
  FcPattern* pattern = FcPatternCreate();
  for (std::size_t begin = 0; begin < list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    begin = end + 1;
  }
  if (letters != nullptr) {
    FcPatternAddCharSet(pattern, FC_CHARSET, letters);
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<Picked> picked;
  FcChar8* family = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    FcCharSet* has = nullptr;
    picked = Picked{reinterpret_cast<const char*>(family), nullptr};
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch) {
      picked->letters.reset(FcCharSetCopy(has));
    }
  }
  if (match != nullptr) {
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return picked;
}

std::optional<std::string> Pick(FcConfig* config, const std::string& list) {
  std::optional<Picked> picked = PickFace(config, list, nullptr);
  return picked ? std::optional<std::string>(std::move(picked->family)) : std::nullopt;
}

// True when `picked` is a family the list names before the program's own faces: fontconfig
// ranks a family by its place in the list first, so those faces would not change the pick.
bool PickedBeforeOwnFaces(const std::string& list, const std::optional<std::string>& picked) {
  for (std::size_t begin = 0; picked && begin < list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    if (IsOwnFace(name)) {
      return false;
    }
    if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name.c_str()),
                           reinterpret_cast<const FcChar8*>(picked->c_str())) == 0) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

struct DescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

// The family that fontconfig picks from the fallback list of `family`, or the list itself
// where it picks none. Asked once per family, on this thread: pango makes a font pattern, and
// two short threads to match and sort it, for every family and size it is given, and then one
// more for the family it resolved to when it measures the font. Given the picked family, it
// makes one per size, shared with the measuring. The same font file, so the same pixels.
//
// The program's own faces are added only when a list first needs them (reading them takes a
// millisecond of the start-up): on a desktop with the families they copy, never.
std::string FamilyToUse(std::string_view family) {
  FontSetUp& set_up = ReadySetUp();
  const std::string list = FontFamilies(family);
  std::optional<std::string> picked = Pick(set_up.config, list);
  if (!set_up.faces_added && !PickedBeforeOwnFaces(list, picked)) {
    AddOwnFaces(set_up);
    picked = Pick(set_up.config, list);
  }
  return picked.value_or(list);
}

// The answers of FamilyToUse, which hold for the program's life: the font configuration is
// read once. The layouts name a handful of families, so a short list serves.
const std::string& CachedFamilyToUse(std::string_view family) {
  static std::vector<std::pair<std::string, std::string>> picked;
  for (const auto& [asked, answer] : picked) {
    if (asked == family) {
      return answer;
    }
  }
  return picked.emplace_back(std::string(family), FamilyToUse(family)).second;
}

bool Covers(const Picked& face, const FcCharSet* letters) {
  return face.letters && FcCharSetIsSubset(letters, face.letters.get()) == FcTrue;
}

// The family to show `text` in for `family`: the one FamilyToUse picks where its face has the
// text's letters (on a desktop with the faces the layouts are measured for, always), else one
// whose face has them, the program's own faces then joining: a desktop whose only "Liberation
// Sans" has no Cyrillic would otherwise show every Russian letter as a box. The faces picked
// so far are kept per family, the one FamilyToUse picks first.
std::string FamilyForText(std::string_view family, std::string_view text) {
  struct Entry {
    std::string asked;
    Picked face;
  };
  static std::vector<Entry> faces;
  const CharSetPtr letters = LettersOf(text);
  bool asked_before = false;
  for (const Entry& entry : faces) {
    if (entry.asked == family) {
      asked_before = true;
      if (Covers(entry.face, letters.get())) {
        return entry.face.family;
      }
    }
  }
  FontSetUp& set_up = ReadySetUp();
  const std::string list = FontFamilies(family);
  if (!asked_before) {
    const std::string& usual = CachedFamilyToUse(family);
    std::optional<Picked> face = PickFace(set_up.config, usual, nullptr);
    if (face && Covers(*face, letters.get())) {
      faces.push_back({std::string(family), std::move(*face)});
      return usual;
    }
  }
  AddOwnFaces(set_up);
  std::optional<Picked> covering = PickFace(set_up.config, list, letters.get());
  if (!covering) {
    return CachedFamilyToUse(family);
  }
  std::string answer = covering->family;
  const bool known = std::any_of(faces.begin(), faces.end(), [&](const Entry& entry) {
    return entry.asked == family && entry.face.family == answer;
  });
  if (!known) {
    faces.push_back({std::string(family), std::move(*covering)});
  }
  return answer;
}

// The family is set by name, never parsed from a description string: a parser reads words
// such as "Roman" or "Bold" in a family name as styles.
DescriptionPtr Describe(const Font& font, std::string_view text) {
  DescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), FamilyForText(font.family, text).c_str());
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
  const DescriptionPtr description = Describe(font, text);
  ReadySetUp().layouts_made = true;  // pango lists the fonts when it first measures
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
    LeaveWideWordsToPango(text, font, wrap_width);
  }
  return true;
}

// A word wider than the line may break inside, where pango finds a place; the others stay
// whole.
void TextLayout::LeaveWideWordsToPango(std::string_view text, const Font& font, int wrap_width) {
  std::vector<Word> words = Words(text);
  std::erase_if(words, [&](const Word& word) {
    return MeasureText(text.substr(word.begin, word.end - word.begin), font).width > wrap_width;
  });
  SetAttributes(layout_.get(), font, words);
  pango_layout_get_pixel_size(layout_.get(), &size_.width, &size_.height);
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
  const DescriptionPtr wanted = Describe(font, "x");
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
