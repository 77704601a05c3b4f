#pragma once
// The program as main() builds it, on the headless display with a manual clock: the
// application with its title, icons and pictures, then the title screen, the instructions
// screen and the start-up question screen, in that order. Run() is the program's event loop:
// it shows the title screen, dispatches until the end is requested and releases every screen.
// Steps queued on the display (input, time, checks) drive it meanwhile.

#include "assets/Assets.h"
#include "forms/Application.h"
#include "forms/headless/Driver.h"
#include "forms/headless/HeadlessDisplay.h"
#include "screens/PngIcon.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

class HeadlessProgram {
 public:
  HeadlessProgram() {
    app.SetTitle("Тест по глаголам русского языка");
    app.SetIcon(book_.Image());
    app.SetFormIcon(globe_.Image());
    app.SetPictureSource(&assets::Find);
    forms::Create<TForm1>(app, &Form1);
    forms::Create<TForm3>(app, &Form3);
    forms::Create<TForm4>(app, &Form4);
  }
  ~HeadlessProgram() {
    Form1 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  void Run() { app.Run(); }

  forms::HeadlessDisplay display;
  forms::Application app{display};
  forms::Driver driver{display, app};

 private:
  const PngIcon book_{assets::Find("book.png")};
  const PngIcon globe_{assets::Find("globe.png")};
};
