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

enum class Fonts { System, DejaVuOnly, NoFont };  // not None: Xlib defines that

const char* FontsName(Fonts fonts);  // "System", "DejaVuOnly", "NoFont"

// The environment entry for `fonts`: FONTCONFIG_FILE naming a configuration written under
// `dir` (with a font cache of its own there), or FONTCONFIG_FILE left as it is for the system's.
std::pair<std::string, std::optional<std::string>> FontConfigEntry(Fonts fonts,
                                                                   const std::string& dir);

}  // namespace e2e
