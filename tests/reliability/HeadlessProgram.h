#pragma once
// The program with its own start-up (app/Program.h) on the headless display with a manual
// clock. Run() is the program's event loop: it shows the title screen, dispatches until the
// end is requested and releases every screen. Steps queued on the display (input, time,
// checks) drive it meanwhile.

#include "app/Program.h"
#include "forms/headless/Driver.h"
#include "forms/headless/HeadlessDisplay.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

struct HeadlessProgram {
  void Run() { program.Run(); }

  forms::HeadlessDisplay display;
  Program program{display};
  forms::Application& app = program.App();
  forms::Driver driver{display, app};
};
