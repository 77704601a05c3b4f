#pragma once
// Key events of the X server as the library's KeyEvent: the key from its keysym at the first
// level (so Shift+Tab is Tab with Shift, whatever the layout makes of it), the modifiers from
// the event's state.

#include <X11/Xlib.h>

#include "forms/Display.h"

namespace forms {

Key KeyFromKeysym(KeySym keysym);
KeyEvent TranslateKey(const XKeyEvent& event, bool repeat);

}  // namespace forms
