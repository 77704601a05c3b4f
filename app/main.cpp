// verb-quiz: a quiz on Russian verbs for fifth-grade pupils.
//
// Start-up: the display, the application object with its title and icons, then the three
// screens in order: the title screen (the main window), the instructions screen, and a first
// question screen that is never shown. The event loop then shows the title screen and runs
// until the pupil leaves; every screen is released before main returns.

#include <cstdio>
#include <string>

#include "assets/Assets.h"
#include "forms/Application.h"
#include "forms/Clock.h"
#include "forms/x11/X11Display.h"
#include "screens/PngIcon.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

int main() {
  forms::SystemClock clock;
  std::string error;
  const auto display = forms::X11Display::Open(clock, error);
  if (!display) {
    std::fprintf(stderr, "verb-quiz: %s\n", error.c_str());
    return 1;
  }

  const PngIcon book(assets::Find("book.png"));
  const PngIcon globe(assets::Find("globe.png"));
  {
    forms::Application app(*display);
    app.SetTitle("Тест по глаголам русского языка");
    app.SetIcon(book.Image());
    app.SetFormIcon(globe.Image());
    app.SetPictureSource(&assets::Find);

    forms::Create<TForm1>(app, &Form1);
    forms::Create<TForm3>(app, &Form3);
    forms::Create<TForm4>(app, &Form4);

    app.Run();
  }
  // The screens are gone with the application.
  Form1 = nullptr;
  Form3 = nullptr;
  Form4 = nullptr;
  return 0;
}
