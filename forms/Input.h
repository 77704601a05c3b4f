#pragma once
// What the pointer looks like over a control, and the key events a backend reports.

#include <cstdint>

namespace forms {

enum class Cursor { Arrow, Hand };

// The keys the library reacts to; a backend reports every other key as Other.
enum class Key : std::uint8_t { Other, Tab, Return, Space, Escape, Up, Down, Left, Right, F10 };

// Modifier bits of a key event.
inline constexpr unsigned kShiftKey = 1;
inline constexpr unsigned kControlKey = 2;
inline constexpr unsigned kAltKey = 4;

struct KeyEvent {
  Key key = Key::Other;
  unsigned modifiers = 0;  // kShiftKey | kControlKey | kAltKey, as held at the event
  bool pressed = true;     // false: the key was let go
  bool repeat = false;     // a press the key's auto-repeat made while it is held down
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace forms
