#pragma once
// The program as main() builds it (app/Program.h), on the headless display with a manual
// clock. Tests add steps (input, time, checks) and run
// the loop; Start() shows the main window as the event loop does first.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "app/Program.h"
#include "engine/Quiz.h"
#include "forms/Application.h"
#include "forms/headless/Driver.h"
#include "screens/Unit1.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"

class ProgramFixture : public ::testing::Test {
 protected:
  static constexpr forms::Millis kFadeIn = 2500;
  static constexpr forms::Millis kPupilPause = 600;  // between two answers: 5 scroll ticks

  static forms::Point Center(const forms::Control& control) {
    const forms::Rect r = control.BoundsInClient();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static std::array<forms::RadioButton*, 3> OptionsOf(const TForm4& screen) {
    return {screen.RadioButton1, screen.RadioButton2, screen.RadioButton3};
  }
  // The option number that is correct for the question on screen.
  static int CorrectOption() {
    const auto& quiz = engine::QuizState;
    for (int option = 1; option <= 3; ++option) {
      if (quiz.OptionCorrect[quiz.CurrentQuestion][option] == 1) {
        return option;
      }
    }
    return 0;
  }
  static int WrongOption() { return CorrectOption() % 3 + 1; }

  // ---- Steps
  void Start() { Form1->Show(); }
  void Run() { driver_.RunScript(); }
  void WaitForStartLink() { driver_.Advance(kFadeIn); }
  void ClickStartLink() {
    driver_.Then([this] { driver_.ClickNow(*Form1, Center(*Form1->Label5)); });
  }
  void ClickStartButton() {
    driver_.Then([this] { driver_.ClickNow(*Form3, Center(*Form3->StaticText1)); });
  }
  // Chooses an option on the question screen in use (or none), then clicks "ОК".
  void AnswerNow(std::optional<int> option) {
    if (option) {
      driver_.ClickNow(*Form4, Center(*OptionsOf(*Form4)[*option - 1]));
    }
    driver_.ClickNow(*Form4, Center(*Form4->StaticText1));
  }
  // A pupil takes a moment over each question; two clicks on "ОК" within the double-click
  // time would be one double click.
  void Answer(std::optional<int> option) {
    driver_.Advance(kPupilPause);
    driver_.Then([this, option] { AnswerNow(option); });
  }
  void AnswerCorrectly() {
    driver_.Advance(kPupilPause);
    driver_.Then([this] { AnswerNow(CorrectOption()); });
  }
  void AnswerAllUnanswered() {
    for (int i = 0; i < engine::kQuestionCount; ++i) {
      Answer(std::nullopt);
    }
  }

  forms::HeadlessDisplay display_;
  Program program_{display_};
  forms::Application& app_ = program_.App();
  forms::Driver driver_{display_, app_};
};
