#pragma once
// A failure of the display itself (a lost connection, a test script that ran dry). The event
// loop's error box catches every other exception that escapes a handler; this one it lets
// through, so that the program (or the test) ends instead of looping on a dead display.

#include <stdexcept>

namespace forms {

class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
