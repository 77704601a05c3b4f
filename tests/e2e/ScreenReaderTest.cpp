// The program as a screen reader meets it: on a session bus of its own with the AT-SPI bus
// launcher, a pyatspi client (a11y/screen_reader_client.py) finds the program by its name,
// takes a whole attempt through the accessible tree's actions and reads the result; it sees
// the focus move when a real Tab is pressed. The trees it prints are kept in the test's log.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/Quiz.h"
#include "tests/e2e/support/Process.h"
#include "tests/e2e/support/WindowManager.h"
#include "tests/e2e/support/Xvfb.h"

namespace {

// Each question of the bank with its right option, a line each.
std::string Answers() {
  engine::StartQuiz();
  const auto& quiz = engine::QuizState;
  std::string lines;
  for (int index = 1; index <= engine::kQuestionCount; ++index) {
    for (int option = 1; option <= engine::kOptionCount; ++option) {
      if (quiz.OptionCorrect[index][option] == 1) {
        lines += std::string(quiz.QuestionText[index]) + "\t" +
                 std::string(quiz.OptionText[index][option]) + "\n";
      }
    }
  }
  return lines;
}

TEST(ScreenReader, TakesAWholeAttemptThroughTheAccessibleTree) {
  const std::string answers = E2E_OUTPUT_DIR "/screen_reader_answers.txt";
  std::ofstream(answers) << Answers();
  e2e::Xvfb xvfb(24);
  e2e::WindowManager wm(e2e::WindowManager::Kind::Openbox, xvfb.Name());
  e2e::Process client(
      {"dbus-run-session", "--", "/usr/bin/python3", SCREEN_READER_CLIENT, VERB_QUIZ_PATH, answers},
      {{"DISPLAY", xvfb.Name()}});
  const auto status = client.WaitExit(std::chrono::seconds(60));
  std::ofstream(E2E_OUTPUT_DIR "/screen_reader_tree.txt") << client.Stdout();
  EXPECT_EQ(status, 0) << client.Stdout() << client.Stderr();
  EXPECT_NE(client.Stdout().find("\nok\n"), std::string::npos) << client.Stdout();
}

}  // namespace
