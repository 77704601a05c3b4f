// Twenty attempts and "Выход" on the headless program, a run short enough for valgrind: the
// program releases everything it made. While it runs, a finished question screen keeps no
// window (only the instructions screen has one); at the end no window, screen or picture is
// left. Under valgrind (memcheck) or LeakSanitizer the run must also leak nothing.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "engine/Quiz.h"
#include "forms/Form.h"
#include "tests/reliability/HeadlessProgram.h"

namespace {

constexpr int kAttempts = 20;
constexpr forms::Millis kFadeIn = 2500;

forms::Point Centre(const forms::Control& control) {
  const forms::Rect r = control.BoundsInClient();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The correct option on the question screen in use, or none every third question.
std::optional<int> SomeAnswer(int question) {
  if (question % 3 == 0) {
    return std::nullopt;
  }
  const engine::QuizRecord& quiz = engine::QuizState;
  for (int option = 1; option <= engine::kOptionCount; ++option) {
    if (quiz.OptionCorrect[quiz.CurrentQuestion][option] == 1) {
      return option;
    }
  }
  return std::nullopt;
}

TEST(Leaks, TwentyAttemptsAndExitReleaseEverything) {
  std::optional<HeadlessProgram> program(std::in_place);
  forms::Driver& driver = program->driver;
  forms::HeadlessDisplay& display = program->display;
  driver.Advance(kFadeIn + 100);
  driver.Then([&] { driver.ClickNow(*Form1, Centre(*Form1->Label5)); });
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    driver.Then([&] { driver.ClickNow(*Form3, Centre(*Form3->StaticText1)); });
    for (int question = 1; question <= engine::kQuestionCount; ++question) {
      driver.Then([&driver, question] {
        const std::array<forms::RadioButton*, 3> options = {
            Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3};
        if (const auto option = SomeAnswer(question)) {
          driver.ClickNow(*Form4, Centre(*options[static_cast<std::size_t>(*option - 1)]));
        }
        // A little apart from the click before: one spot twice in no time is a double click.
        forms::Point ok = Centre(*Form4->StaticText1);
        ok.x += question % 2 == 0 ? 8 : -8;
        driver.ClickNow(*Form4, ok);
      });
    }
    driver.Advance(forms::kDoubleClickMs + 100);  // the next "Начать !" is a click of its own
  }
  int screens = 0;
  std::size_t windows = 0;
  std::string result;
  driver.Then([&] {
    screens = static_cast<int>(program->app.Forms().size());
    windows = display.Windows().size();
    result = Form3->Label2->Text();
    driver.ClickMenuNow(*Form3);
  });
  program->Run();

  EXPECT_EQ(screens, 3 + kAttempts) << "each attempt keeps its hidden question screen";
  EXPECT_EQ(windows, 1U) << "only the instructions screen should hold a window";
  EXPECT_EQ(result, "Вы набрали 7 баллов\rОценка за тестирование по руссокуму языку - Хорошо");
  EXPECT_TRUE(program->app.Forms().empty());
  EXPECT_TRUE(display.Windows().empty());
  program.reset();
}

}  // namespace
