/*
 * Checks how a score becomes a grade word and how that word is built into the result message. The
 * first test passes scores straight to the engine; the second goes through the shared quiz state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/Quiz.h"

namespace {

struct GradeCase {
  int score;
  const char* grade;
};

TEST(GradingTest, GradesEveryScoreWithItsBand) {
  // Both sides of each band edge are listed: 4 and 5, 6 and 7, 8 and 9. Scores outside 0 to 10
  // fall into the nearest end band.
  const GradeCase cases[] = {
      {INT_MIN, "Неудовлетворительно"},
      {-1, "Неудовлетворительно"},
      {0, "Неудовлетворительно"},
      {1, "Неудовлетворительно"},
      {2, "Неудовлетворительно"},
      {3, "Неудовлетворительно"},
      {4, "Неудовлетворительно"},
      {5, "Удовлетворительно"},
      {6, "Удовлетворительно"},
      {7, "Хорошо"},
      {8, "Хорошо"},
      {9, "Отлично!"},
      {10, "Отлично!"},
      {11, "Отлично!"},
      {INT_MAX, "Отлично!"},
  };
  for (const GradeCase& c : cases) {
    EXPECT_EQ(engine::GradeText(c.score), c.grade) << "score " << c.score;
  }
}

struct ResultCase {
  int score;
  std::string text;
};

TEST(GradingTest, ResultTextHasTwoLinesSeparatedByCarriageReturnOnly) {
  const std::string second_line = "Оценка за тестирование по руссокуму языку - ";
  const ResultCase cases[] = {
      {0, "Вы набрали 0 баллов\r" + second_line + "Неудовлетворительно"},
      {5, "Вы набрали 5 баллов\r" + second_line + "Удовлетворительно"},
      {7, "Вы набрали 7 баллов\r" + second_line + "Хорошо"},
      {10, "Вы набрали 10 баллов\r" + second_line + "Отлично!"},
  };
  for (const ResultCase& c : cases) {
    // ResultText takes no argument and reads the score from the shared state, so no quiz run is
    // needed first.
    engine::QuizState.Score = c.score;
    const std::string text = engine::ResultText();
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find('\n'), std::string::npos);
  }
}

}  // namespace
