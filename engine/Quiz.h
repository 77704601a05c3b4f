#pragma once

// The quiz engine: the question bank and one pass through its ten questions in a random
// order, with scoring, grade and result text. No user interface; the question screen drives it.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kQuestionCount = 10;
inline constexpr int kOptionCount = 3;

// Indexes start at 1, as everywhere in the quiz; slot 0 of every array is unused.
struct QuizRecord {
  std::array<std::string_view, kQuestionCount + 1> QuestionText;
  std::array<std::array<std::string_view, kOptionCount + 1>, kQuestionCount + 1> OptionText;
  std::array<std::array<std::int32_t, kOptionCount + 1>, kQuestionCount + 1> OptionCorrect{};
  std::int32_t CurrentQuestion = 0;                // bank index of the question on screen
  std::int32_t QuestionNumber = 0;                 // 1..10 while running, 11 once finished
  std::int32_t Score = 0;                          // correct answers so far
  std::bitset<kQuestionCount + 1> AskedQuestions;  // bit i: bank index i was drawn
};

extern QuizRecord QuizState;  // NOLINT(readability-identifier-naming): the one quiz state

// Copies the fixed bank (UTF-8 texts in static storage) into QuizState, overwriting it.
void LoadQuestionBank();

// Begins a new run, discarding any run in progress; seeds the generator from the clock.
void StartQuiz();
// The same with a given seed, so that a run can be replayed. The program itself always
// uses the clock-seeded StartQuiz().
void StartQuiz(std::uint32_t seed);

// Draws a bank index not yet asked and makes it the current question. Does nothing once
// all ten are taken, as no index would be left to draw.
void DrawQuestion();

// Scores the answer to the current question (none, or an option number 1..3) and moves on
// to the next question. Returns whether the answer was correct. An option outside 1..3
// counts as no answer; outside a running quiz nothing changes and the result is false.
bool AnswerQuestion(std::optional<int> option);

bool IsFinished();

// "Вы набрали N баллов", a carriage return, then the grade line for the current score.
std::string ResultText();
std::string GradeText(int score);

}  // namespace engine
