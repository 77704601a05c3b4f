#pragma once
// A failure of the display itself, such as a headless test script that ran dry while the loop
// still waits. The event loop's error box catches every other exception that escapes a
// handler; this one it lets through, so that the test (or program) ends instead of looping
// on a display that will never report anything. (The X11 backend does not throw it for a lost
// connection: Xlib cannot go on after one, so the backend prints one line and exits.)

#include <stdexcept>

namespace forms {

class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
