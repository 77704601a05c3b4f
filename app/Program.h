#pragma once
// The program on a given display, in its start-up order: the application object with its
// title, icons and pictures, then the title screen (the main window), the instructions screen
// and a first question screen that is never shown. Run() is the event loop: it shows the title
// screen, dispatches until the pupil leaves, and releases every screen.
//
// main() runs it on real X11 windows; the tests run the very same start-up headlessly.

#include "forms/Application.h"
#include "forms/Display.h"
#include "forms/gfx/PngIcon.h"

class Program {
 public:
  explicit Program(forms::Display& display);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Run() { app_.Run(); }
  forms::Application& App() { return app_; }

 private:
  // The icons outlive the application, which hands their pixels to the display.
  const forms::PngIcon book_;
  const forms::PngIcon globe_;
  forms::Application app_;
};
