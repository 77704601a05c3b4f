#pragma once
// Faces that go with the program, for desktops that lack the fonts the layouts are measured
// for. They are handed to fontconfig for this process alone, under family names of their own
// that FontFamilies lists right after the faces they copy: an installed copy of those faces,
// and a family the desktop really has under a layout's own name, still come first.
//
// They join the one font configuration of the process, the one pango reads on its own thread
// (StartFontSetUp, TextLayout.h), once that reading has ended, so no other thread ever loads
// the configuration a second time; and only when a layout's fallback list first needs them,
// because the desktop lacks the families before them in the list.

#include <span>

using FcConfig = struct _FcConfig;  // NOLINT(bugprone-reserved-identifier): fontconfig's name

namespace forms {

// TrueType files in memory for the whole run, added when first needed (at once if they
// already were).
void ProvideFallbackFaces(std::span<const std::span<const unsigned char>> faces);

// Adds the faces provided so far, and any provided later, to `config`: the font set-up calls
// it once, when a fallback list first needs them. Returns how many were added now.
int AddFallbackFaces(FcConfig* config);

}  // namespace forms
