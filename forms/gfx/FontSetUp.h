#pragma once
// The fonts of an application: the font configuration pango reads, the faces a program carries
// for desktops that lack the fonts its layouts are measured for, and which family shows a text
// given in a layout's family.
//
// fontconfig reads its configuration once per process, and pango's font map reads it on a
// thread of its own (StartReading). The set-up waits for that reading before it asks fontconfig
// anything: asking before it has ended would make fontconfig load it a second time, on this
// thread.
//
// A carried face joins the configuration for this process alone, under a family name of its
// own that the fallback lists name right after the family it stands in for: an installed copy
// of that family, and a family the desktop really has under a layout's own name, still come
// first. Faces join only when a text first needs them, because the families before them are
// missing or lack the text's letters (reading them takes a millisecond of the start-up): on a
// desktop with the fonts the layouts are measured for, never.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/gfx/Font.h"

using FcConfig = struct _FcConfig;    // NOLINT(bugprone-reserved-identifier): fontconfig's name
using FcCharSet = struct _FcCharSet;  // NOLINT(bugprone-reserved-identifier): fontconfig's name

namespace forms {

class FontSetUp {
 public:
  // A face a program carries: its TrueType file, in memory for the whole run; the family name
  // the file gives it; the installed family it stands in for ("Liberation Sans").
  struct Face {
    std::span<const unsigned char> file;
    std::string_view family;
    std::string_view stands_for;
  };

  FontSetUp();
  ~FontSetUp();
  FontSetUp(const FontSetUp&) = delete;
  FontSetUp& operator=(const FontSetUp&) = delete;

  // Has pango's font map start reading the font configuration on a thread of its own, and
  // returns at once: called before a program connects to its display, that reading goes on
  // while the connection is made instead of after it.
  static void StartReading();

  // Faces the program carries, names kept as views: before or after the first text is laid out.
  void AddFaces(std::span<const Face> faces);

  // The fallback list for a layout's `family`: the family first, then the installed family
  // with the same metrics (fonts-liberation2 on a plain Debian desktop), then the carried faces
  // that stand in for either, then a generic family.
  // "MS Sans Serif" -> "MS Sans Serif,Liberation Sans,<carried>,DejaVu Sans,sans",
  // "Times New Roman" -> "Times New Roman,Liberation Serif,<carried>,serif";
  // any other -> "<family>,<carried>,sans".
  std::string Families(std::string_view family) const;

  // The family to show `text` in for a layout's `family`: the one fontconfig picks from its
  // fallback list where that face has the text's letters, else one whose face has them, the
  // carried faces then joining: a desktop whose only "Liberation Sans" has no Cyrillic would
  // otherwise show every Russian letter as a box.
  std::string FamilyFor(std::string_view family, std::string_view text);

 private:
  struct Picked;
  struct Covering;

  static std::optional<Picked> PickFace(FcConfig* config, std::string_view list,
                                        const FcCharSet* letters);
  FcConfig* Config();
  void AddCarriedFaces();
  bool IsCarried(std::string_view family) const;
  bool PickedBeforeCarried(const std::string& list, const std::string& picked) const;
  std::string UsualFamily(std::string_view family);
  std::string PickUsual(std::string_view family);
  std::string CoveringFamily(std::string_view family, std::string_view text);

  FcConfig* config_ = nullptr;  // the configuration pango's font map uses, once read
  std::vector<Face> faces_;
  bool faces_added_ = false;   // the carried faces are in the configuration
  bool layouts_made_ = false;  // pango may have listed its fonts: an addition is told to it
  // The family fontconfig picks for each layout family asked so far. The layouts name a
  // handful of families, so a short list serves.
  std::vector<std::pair<std::string, std::string>> usual_;
  // The faces picked so far for each layout family, with the letters they have; the usual
  // pick first.
  std::vector<Covering> covering_;
};

}  // namespace forms
