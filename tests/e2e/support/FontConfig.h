#pragma once
// The fonts a program under test finds: the system's, or a fontconfig configuration of its
// own that offers only DejaVu, or no font at all, as on desktops installed without the
// fonts the program's layouts are measured for.
//
//   e2e::Process program({path}, {{"DISPLAY", xvfb.Name()},
//                                 e2e::FontConfigEntry(e2e::Fonts::DejaVuOnly, output_dir)});

#include <optional>
#include <string>
#include <utility>

namespace e2e {

// NoFont, not None: Xlib defines that. SansOnly: Liberation Sans without Liberation Serif, so
// the program's own serif face is first needed after text in the sans was laid out.
// LatinSans: copies of Liberation Sans and Serif with no letters beyond Latin (ASCII) under
// their names, as a desktop whose only "Liberation Sans" is a Latin-only font;
// LatinMsSansSerif: the same, the sans named "MS Sans Serif", the first family the layouts
// ask for.
enum class Fonts { System, DejaVuOnly, NoFont, SansOnly, LatinSans, LatinMsSansSerif };

// "System", "DejaVuOnly", "NoFont", "SansOnly", "LatinSans", "LatinMsSansSerif"
const char* FontsName(Fonts fonts);

// The environment entry for `fonts`: FONTCONFIG_FILE naming a configuration written under
// `dir` (with a font cache of its own there), or FONTCONFIG_FILE left as it is for the system's.
std::pair<std::string, std::optional<std::string>> FontConfigEntry(Fonts fonts,
                                                                   const std::string& dir);

}  // namespace e2e
