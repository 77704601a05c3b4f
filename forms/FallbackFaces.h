#pragma once
// Faces that go with the program, for desktops that lack the fonts the layouts are measured
// for. They are handed to fontconfig for this process alone, under family names of their own
// that FontFamilies lists right after the faces they copy: an installed copy of those faces,
// and a family the desktop really has under a layout's own name, still come first.

#include <span>

namespace forms {

// TrueType files in memory for the whole run. Call before the first text is laid out.
// Returns how many were added.
int ProvideFallbackFaces(std::span<const std::span<const unsigned char>> faces);

}  // namespace forms
