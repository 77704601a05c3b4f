/*
 * Plays the title screen on a headless display past its fade-in and returns one image per caption
 * tick, so a live window caught mid-scroll can be compared with each.
 */
#include "tests/e2e/TitleRenders.h"

#include "assets/Assets.h"
#include "forms/Application.h"
#include "forms/headless/Driver.h"
#include "screens/ScrollingCaption.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

namespace e2e {

std::vector<Image> HeadlessTitleScreens(const std::string& png_path) {
  constexpr int kTicks = 60;  // a round is (box height + text height) / step, 44 ticks
  constexpr forms::Millis kFadeIn = 2500;
  forms::HeadlessDisplay display;
  forms::Application app(display);
  forms::Driver driver(display, app);
  app.SetTitle(kProgramTitle);
  app.SetPictureSource(&assets::Find);
  forms::Create<TForm1>(app, &Form1);
  forms::Create<TForm3>(app, &Form3);
  forms::Create<TForm4>(app, &Form4);
  std::vector<Image> frames;
  Form1->Show();
  driver.Advance(kFadeIn + 60);
  for (int tick = 0; tick < kTicks; ++tick) {
    driver.Then([&] {
      // Every tick overwrites the same file, so png_path ends up holding the last frame only.
      driver.SavePng(*Form1, png_path);
      frames.push_back(Image::ReadPng(png_path));
    });
    driver.Advance(ScrollingCaption::kInterval);
  }
  driver.RunScript();
  // These globals outlive the local app, so they are cleared before it goes.
  Form1 = nullptr;
  Form3 = nullptr;
  Form4 = nullptr;
  return frames;
}

}  // namespace e2e
