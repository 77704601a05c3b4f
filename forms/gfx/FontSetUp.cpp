#include "forms/gfx/FontSetUp.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "forms/gfx/FaceFile.h"

namespace forms {
namespace {

// The layout families the library knows the installed twins of: same metrics, so a text
// measures as where the screens were designed; then a generic family.
struct Twin {
  std::string_view family;
  std::string_view twin;
  std::string_view generic;
};
constexpr Twin kTwins[] = {
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans,sans"},
    {"Times New Roman", "Liberation Serif", "serif"},
};

struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

// The characters a face must have to show `text`: all but the controls (line breaks).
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

// Calls `name` for each family of a fallback list ("a,b,c") until it returns true.
template <class F>
bool AnyFamily(std::string_view list, F name) {
  for (std::size_t begin = 0; begin < list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    if (name(list.substr(begin, end - begin))) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

bool SameFamily(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FcToLower(static_cast<FcChar8>(x)) == FcToLower(static_cast<FcChar8>(y));
  });
}

bool AddFile(FcConfig* config, std::span<const unsigned char> face) {
  const std::optional<std::string> path = FaceFile(face);
  return path &&
         FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path->c_str())) != FcFalse;
}

}  // namespace

// A family fontconfig picks, and the characters its face has.
struct FontSetUp::Picked {
  std::string family;
  CharSetPtr letters;

  bool Covers(const FcCharSet* text) const {
    return letters && FcCharSetIsSubset(text, letters.get()) == FcTrue;
  }
};

struct FontSetUp::Covering {
  std::string asked;
  Picked face;
};

// The family fontconfig picks from a fallback list, if any; with `letters`, a face that has
// them outranks the order of the list (fontconfig weighs coverage before family).
std::optional<FontSetUp::Picked> FontSetUp::PickFace(FcConfig* config, std::string_view list,
                                                     const FcCharSet* letters) {
  FcPattern* pattern = FcPatternCreate();
  AnyFamily(list, [&](std::string_view name) {
    const std::string family(name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return false;
  });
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
    picked.emplace();
    picked->family = reinterpret_cast<const char*>(family);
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

FontSetUp::FontSetUp() = default;
FontSetUp::~FontSetUp() = default;

void FontSetUp::StartReading() {
  pango_cairo_font_map_get_default();
}

// The first call waits for the reading that pango's font map does on a thread of its own
// (StartReading started it, or this call does).
FcConfig* FontSetUp::Config() {
  if (config_ == nullptr) {
    PangoFontMap* font_map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(font_map)) {
      // Waits for the reading; null while the font map uses fontconfig's current one.
      config_ = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(font_map));
    }
    if (config_ == nullptr) {
      config_ = FcConfigGetCurrent();
    }
  }
  return config_;
}

void FontSetUp::AddFaces(std::span<const Face> faces) {
  for (const Face& face : faces) {
    if (face.file.empty()) {
      continue;
    }
    faces_.push_back(face);
    if (faces_added_) {
      faces_added_ = false;  // joins at once
      AddCarriedFaces();
    }
  }
}

// The faces not yet in the configuration join it; pango, if it may have listed the fonts
// already, is told.
void FontSetUp::AddCarriedFaces() {
  if (faces_added_) {
    return;
  }
  faces_added_ = true;
  int added = 0;
  for (Face& face : faces_) {
    if (!face.file.empty() && AddFile(Config(), face.file)) {
      ++added;
    }
    face.file = {};  // in the configuration, or never to be
  }
  PangoFontMap* font_map = pango_cairo_font_map_get_default();
  if (added > 0 && layouts_made_ && PANGO_IS_FC_FONT_MAP(font_map)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(font_map));
  }
}

bool FontSetUp::IsCarried(std::string_view family) const {
  return std::any_of(faces_.begin(), faces_.end(),
                     [&](const Face& face) { return SameFamily(face.family, family); });
}

std::string FontSetUp::Families(std::string_view family) const {
  const auto twin = std::find_if(std::begin(kTwins), std::end(kTwins),
                                 [&](const Twin& t) { return t.family == family; });
  std::string list(family);
  const auto add = [&](std::string_view name) {
    const bool listed = AnyFamily(list, [&](std::string_view in) { return in == name; });
    if (!listed) {
      list.append(",").append(name);
    }
  };
  if (twin != std::end(kTwins)) {
    add(twin->twin);
  }
  for (const Face& face : faces_) {
    if (face.stands_for == family || (twin != std::end(kTwins) && face.stands_for == twin->twin)) {
      add(face.family);
    }
  }
  list.append(",").append(twin != std::end(kTwins) ? twin->generic : "sans");
  return list;
}

// True when `picked` is a family the list names before the carried faces: fontconfig ranks a
// family by its place in the list first, so those faces would not change the pick.
bool FontSetUp::PickedBeforeCarried(const std::string& list, const std::string& picked) const {
  bool before = false;
  AnyFamily(list, [&](std::string_view name) {
    if (IsCarried(name)) {
      return true;
    }
    before = SameFamily(name, picked);
    return before;
  });
  return before;
}

// The family that fontconfig picks from the fallback list of `family`, or the list itself
// where it picks none. Asked once per family: pango makes a font pattern, and two short
// threads to match and sort it, for every family and size it is given, and then one more for
// the family it resolved to when it measures the font. Given the picked family, it makes one
// per size, shared with the measuring. The same font file, so the same pixels.
std::string FontSetUp::PickUsual(std::string_view family) {
  const std::string list = Families(family);
  std::optional<Picked> picked = PickFace(Config(), list, nullptr);
  if (!faces_added_ && !(picked && PickedBeforeCarried(list, picked->family))) {
    AddCarriedFaces();
    picked = PickFace(Config(), list, nullptr);
  }
  return picked ? picked->family : list;
}

// The answers of PickUsual, which hold for the program's life: the configuration is read once.
std::string FontSetUp::UsualFamily(std::string_view family) {
  for (const auto& [asked, answer] : usual_) {
    if (asked == family) {
      return answer;
    }
  }
  return usual_.emplace_back(std::string(family), PickUsual(family)).second;
}

std::string FontSetUp::FamilyFor(std::string_view family, std::string_view text) {
  std::string answer = CoveringFamily(family, text);
  layouts_made_ = true;  // the caller lays the text out: pango then lists the fonts
  return answer;
}

// The faces picked for `family` so far, the usual one first, serve where they have the
// letters; else the one fontconfig picks for them joins.
std::string FontSetUp::CoveringFamily(std::string_view family, std::string_view text) {
  const CharSetPtr letters = LettersOf(text);
  bool asked_before = false;
  for (const Covering& entry : covering_) {
    if (entry.asked == family) {
      asked_before = true;
      if (entry.face.Covers(letters.get())) {
        return entry.face.family;
      }
    }
  }
  if (!asked_before) {
    std::string usual = UsualFamily(family);
    std::optional<Picked> face = PickFace(Config(), usual, nullptr);
    if (face && face->Covers(letters.get())) {
      covering_.push_back({std::string(family), std::move(*face)});
      return usual;
    }
  }
  AddCarriedFaces();
  std::optional<Picked> covering = PickFace(Config(), Families(family), letters.get());
  if (!covering) {
    return UsualFamily(family);
  }
  const bool known = std::any_of(covering_.begin(), covering_.end(), [&](const Covering& entry) {
    return entry.asked == family && entry.face.family == covering->family;
  });
  std::string answer = covering->family;
  if (!known) {
    covering_.push_back({std::string(family), std::move(*covering)});
  }
  return answer;
}

}  // namespace forms
