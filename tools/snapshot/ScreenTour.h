#pragma once
// The program as main() builds it, on the headless display with a manual clock, walked
// through its screens by clicks as a pupil would, with a PNG of each state written on the way:
//
//   title-start.png    the title screen as it first shows
//   title-ready.png    the title screen at 3 s, the fade-in over, the purpose text scrolling
//   instructions.png   the instructions screen after the start link, before any attempt
//   question.png       question 1 of an attempt, one option chosen
//   result.png         the instructions screen after ten correct answers, the result in view
//
// Each state is checked before its picture is taken, so a flow that no longer leads there is
// reported instead of leaving a misleading picture.

#include <string>
#include <vector>

#include "app/Program.h"
#include "forms/Application.h"
#include "forms/headless/Driver.h"
#include "forms/headless/HeadlessDisplay.h"

class ScreenTour {
 public:
  // `scale`: device pixels per layout pixel of the headless display (1 as on a 96-dpi desktop).
  explicit ScreenTour(std::string out_dir, double scale = 1.0);
  ScreenTour(const ScreenTour&) = delete;
  ScreenTour& operator=(const ScreenTour&) = delete;

  // Runs the program through the tour; returns what went wrong, nothing when every picture
  // was written from the state it should show.
  std::vector<std::string> Run();

 private:
  void QueueTitleScreen();
  void QueueInstructions();
  void QueueAttempt();
  void QueueResult();
  void QueueExit();

  void Expect(bool ok, const std::string& what);
  void Save(const forms::Form& form, const std::string& file);

  std::string out_dir_;
  std::vector<std::string> problems_;
  forms::HeadlessDisplay display_;
  Program program_{display_};
  forms::Application& app_ = program_.App();
  forms::Driver driver_{display_, app_};
};
