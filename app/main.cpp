// verb-quiz: a quiz on Russian verbs for fifth-grade pupils.
//
// Opens the X display, then runs the program on it (app/Program.h has the start-up order).
// Without a display it says which one it tried and exits with status 1. The font set-up
// starts first: it needs no display, and it is the longest step before the first frame.

#include <cstdio>
#include <string>

#include "app/Program.h"
#include "forms/Clock.h"
#include "forms/a11y/Accessibility.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/x11/X11Display.h"

int main() {
  forms::FontSetUp::StartReading();
  forms::SystemClock clock;
  std::string error;
  const auto display = forms::X11Display::Open(clock, error);
  if (!display) {
    std::fprintf(stderr, "verb-quiz: %s\n", error.c_str());
    return 1;
  }
  {
    Program program(*display);
    // Screen readers: started only if the session bus says one is wanted, after the first frame.
    forms::Accessibility accessibility(program.App());
    display->SetWaitSource(&accessibility);
    program.Run();
    display->SetWaitSource(nullptr);
  }
  return 0;
}
