#pragma once
// Reading one resource from the server's resource string (RESOURCE_MANAGER, which xrdb and
// the desktops write) without Xlib's resource database: XrmGetStringDatabase loads Xlib's
// locale tables from disk to parse it, a millisecond of the start-up, to find one number.

#include <array>
#include <optional>
#include <string_view>

namespace forms {

// The value of the resource with this two-part name and class (as "Xft", "dpi" and "Xft",
// "Dpi"), chosen among the lines of `resources` as Xlib's resource database chooses: at each
// level a name beats a class beats "?", and a component bound tightly ('.') beats one skipped
// by a loose binding ('*'); between equals, the later line. Leading and trailing blanks of
// the value are dropped; "!" comments and lines without ':' are skipped.
std::optional<std::string_view> FindResource(std::string_view resources,
                                             const std::array<std::string_view, 2>& name,
                                             const std::array<std::string_view, 2>& class_name);

}  // namespace forms
