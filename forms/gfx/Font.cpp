/*
 * Builds the comma-separated fallback list for a layout's family, matched by exact spelling, and
 * tells the carried faces by their name prefix.
 */
#include "forms/gfx/Font.h"

namespace forms {

std::string FontFamilies(std::string_view family) {
  std::string list(family);
  if (family == "MS Sans Serif") {
    return list + ",Liberation Sans,VerbQuiz Sans,DejaVu Sans,sans";
  }
  if (family == "Times New Roman") {
    return list + ",Liberation Serif,VerbQuiz Serif,serif";
  }
  return list + ",sans";
}

bool IsOwnFace(std::string_view family) {
  return family.starts_with("VerbQuiz ");
}

}  // namespace forms
