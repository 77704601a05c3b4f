/*
 * Runs the quiz on one global record and one generator. StartQuiz fills the bank, resets progress
 * and draws; each AnswerQuestion then scores, advances and draws again, until the tenth answer
 * ends the run.
 */
#include "engine/Quiz.h"

#include <chrono>
#include <random>

namespace engine {

QuizRecord QuizState;  // NOLINT(readability-identifier-naming): the program's quiz state

namespace {

// The program's pseudo-random generator; reseeded by every StartQuiz.
std::mt19937 generator;

std::uint32_t ClockSeed() {
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // Folds the high half into the low one, so the cast does not simply drop the upper bits.
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// Bit 0 is never set, so the check starts at 1; the bitset's own all() would stay false.
bool AllAsked() {
  for (int index = 1; index <= kQuestionCount; ++index) {
    if (!QuizState.AskedQuestions.test(index)) {
      return false;
    }
  }
  return true;
}

// False both before the first start (0) and after the last answer (11).
bool IsRunning() {
  return QuizState.QuestionNumber >= 1 && QuizState.QuestionNumber <= kQuestionCount;
}

}  // namespace

void StartQuiz() {
  StartQuiz(ClockSeed());
}

void StartQuiz(std::uint32_t seed) {
  generator.seed(seed);
  LoadQuestionBank();
  QuizState.QuestionNumber = 1;
  // Must precede the draw: after a finished run all ten bits are set, and DrawQuestion would
  // return without choosing.
  QuizState.AskedQuestions.reset();
  DrawQuestion();
  QuizState.Score = 0;
}

void DrawQuestion() {
  if (AllAsked()) {
    return;  // the rejection draw below would never end
  }
  std::uniform_int_distribution<int> bank_index(1, kQuestionCount);
  int drawn = bank_index(generator);
  // Repeats are thrown away, which keeps the remaining indexes equally likely.
  while (QuizState.AskedQuestions.test(drawn)) {
    drawn = bank_index(generator);
  }
  QuizState.AskedQuestions.set(drawn);
  QuizState.CurrentQuestion = drawn;
}

bool AnswerQuestion(std::optional<int> option) {
  if (!IsRunning()) {
    return false;
  }
  bool correct = false;
  if (option && *option >= 1 && *option <= kOptionCount) {
    const std::int32_t flag = QuizState.OptionCorrect[QuizState.CurrentQuestion][*option];
    QuizState.Score += flag;
    correct = flag == 1;
  }
  ++QuizState.QuestionNumber;
  if (QuizState.QuestionNumber <= kQuestionCount) {
    DrawQuestion();
  }
  return correct;
}

bool IsFinished() {
  return QuizState.QuestionNumber > kQuestionCount;
}

std::string ResultText() {
  std::string text = "Вы набрали ";
  text += std::to_string(QuizState.Score);
  text += " баллов";
  text += '\r';
  text += "Оценка за тестирование по руссокуму языку - ";
  text += GradeText(QuizState.Score);
  return text;
}

std::string GradeText(int score) {
  // Whole scores give bands of 9 to 10, 7 to 8, 5 to 6, and below 5.
  if (score > 8) {
    return "Отлично!";
  }
  if (score >= 7) {
    return "Хорошо";
  }
  if (score >= 5) {
    return "Удовлетворительно";
  }
  return "Неудовлетворительно";
}

}  // namespace engine
