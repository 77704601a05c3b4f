/*
 * Translates X key events into KeyEvent values. TranslateKey looks up the keysym without regard to
 * Shift or Num Lock and passes it to KeyFromKeysym, which merges keypad and main keys and turns
 * anything unlisted into Key::Other.
 */
#include "forms/x11/X11Keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace forms {

Key KeyFromKeysym(KeySym keysym) {
  switch (keysym) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
      return Key::Tab;
    case XK_Return:
    case XK_KP_Enter:
      return Key::Return;
    case XK_space:
    case XK_KP_Space:
      return Key::Space;
    case XK_Escape:
      return Key::Escape;
    case XK_Up:
    case XK_KP_Up:
      return Key::Up;
    case XK_Down:
    case XK_KP_Down:
      return Key::Down;
    case XK_Left:
    case XK_KP_Left:
      return Key::Left;
    case XK_Right:
    case XK_KP_Right:
      return Key::Right;
    case XK_F10:
      return Key::F10;
    default:
      return Key::Other;
  }
}

KeyEvent TranslateKey(const XKeyEvent& event, bool repeat) {
  XKeyEvent copy = event;  // XLookupKeysym takes a non-const event
  KeyEvent key;
  key.key = KeyFromKeysym(XLookupKeysym(&copy, 0));
  // The state is that from just before the event, so pressing Shift itself does not yet carry
  // kShiftKey, while releasing it does. Alt is taken to be Mod1.
  key.modifiers = ((event.state & ShiftMask) != 0U ? kShiftKey : 0U) |
                  ((event.state & ControlMask) != 0U ? kControlKey : 0U) |
                  ((event.state & Mod1Mask) != 0U ? kAltKey : 0U);
  key.pressed = event.type == KeyPress;
  key.repeat = repeat;
  return key;
}

}  // namespace forms
