#pragma once
// A text as the ICCCM's text properties carry it (WM_NAME, WM_ICON_NAME), for window managers
// that read only those: STRING when every character is Latin-1, else COMPOUND_TEXT with the
// Cyrillic in ISO 8859-5, as Xlib's XStdICCTextStyle gives for these texts. Made here rather
// than by Xlib, whose conversion loads its whole locale database first (a few milliseconds of
// a program's start-up).

#include <optional>
#include <string>
#include <string_view>

namespace forms {

struct X11TextProperty {
  bool compound = false;  // COMPOUND_TEXT; STRING when false
  std::string bytes;
};

// None when `utf8` is not valid UTF-8 or holds a character outside ASCII, Latin-1 and ISO
// 8859-5, or a control character other than tab and newline: the caller then sets UTF8_STRING.
std::optional<X11TextProperty> EncodeTextProperty(std::string_view utf8);

}  // namespace forms
