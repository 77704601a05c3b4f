// Sections: playing runs; a run from start to end; calls outside a run; the randomness of the
// order.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Quiz.h"

namespace {

using engine::kQuestionCount;
using engine::QuizState;

// The correct option of each bank index, slot 0 unused.
constexpr std::array<int, kQuestionCount + 1> kCorrectOption = {0, 3, 2, 2, 3, 1, 3, 2, 3, 1, 3};

// ---- Playing runs

class QuizRunTest : public ::testing::Test {
 protected:
  void SetUp() override { QuizState = engine::QuizRecord{}; }
};

// Answers every question of a run with what `choose` picks for its bank index, checking the
// state after every answer. Returns the bank indexes in the order they were asked.
template <typename Choose>
std::vector<int> PlayRun(Choose choose) {
  std::vector<int> asked;
  for (int number = 1; number <= kQuestionCount; ++number) {
    EXPECT_EQ(QuizState.QuestionNumber, number);
    EXPECT_FALSE(engine::IsFinished());
    EXPECT_EQ(static_cast<int>(QuizState.AskedQuestions.count()), number);
    const int current = QuizState.CurrentQuestion;
    EXPECT_TRUE(QuizState.AskedQuestions.test(current));
    asked.push_back(current);

    const std::optional<int> option = choose(current);
    const bool right = option == kCorrectOption[current];
    const int score_before = QuizState.Score;
    EXPECT_EQ(engine::AnswerQuestion(option), right) << "bank index " << current;
    EXPECT_EQ(QuizState.Score, score_before + (right ? 1 : 0));
  }
  return asked;
}

std::optional<int> NoAnswer(int /*bank_index*/) {
  return std::nullopt;
}
std::optional<int> RightAnswer(int bank_index) {
  return kCorrectOption[bank_index];
}

// ---- A run from start to end

TEST_F(QuizRunTest, StartsAtQuestionOneWithOneDrawAndNoScore) {
  QuizState.Score = 5;
  engine::StartQuiz();
  EXPECT_EQ(QuizState.QuestionNumber, 1);
  EXPECT_EQ(QuizState.Score, 0);
  EXPECT_EQ(QuizState.AskedQuestions.count(), 1U);
  EXPECT_GE(QuizState.CurrentQuestion, 1);
  EXPECT_LE(QuizState.CurrentQuestion, kQuestionCount);
  EXPECT_TRUE(QuizState.AskedQuestions.test(QuizState.CurrentQuestion));
  EXPECT_EQ(QuizState.QuestionText[1], "Глагол - это:");
}

TEST_F(QuizRunTest, AsksEveryQuestionOnceAndDrawsNoEleventh) {
  for (std::uint32_t seed : {1U, 2U, 42U, 2024U, 0xFFFFFFFFU}) {
    SCOPED_TRACE(seed);
    engine::StartQuiz(seed);
    const std::vector<int> asked = PlayRun(NoAnswer);

    std::bitset<kQuestionCount + 1> seen;
    for (int index : asked) {
      EXPECT_FALSE(seen.test(index)) << "asked twice: " << index;
      seen.set(index);
    }
    EXPECT_EQ(seen.count(), 10U);
    EXPECT_FALSE(seen.test(0));
    EXPECT_EQ(QuizState.QuestionNumber, 11);
    EXPECT_TRUE(engine::IsFinished());
    EXPECT_EQ(QuizState.AskedQuestions, seen);
    EXPECT_EQ(QuizState.CurrentQuestion, asked.back());
  }
}

TEST_F(QuizRunTest, SameSeedReplaysTheSameOrder) {
  engine::StartQuiz(7);
  const std::vector<int> first = PlayRun(NoAnswer);
  engine::StartQuiz(8);
  const std::vector<int> other = PlayRun(NoAnswer);
  engine::StartQuiz(7);
  EXPECT_EQ(PlayRun(NoAnswer), first);
  EXPECT_NE(other, first);
}

TEST_F(QuizRunTest, EachOptionNumberScoresOnlyWhereItIsCorrect) {
  // Always choosing option k is right on exactly the questions whose answer is k.
  const std::array<int, 4> expected_score = {0, 2, 3, 5};
  for (int option = 1; option <= 3; ++option) {
    SCOPED_TRACE(option);
    engine::StartQuiz(static_cast<std::uint32_t>(option));
    PlayRun([option](int) { return std::optional<int>(option); });
    EXPECT_EQ(QuizState.Score, expected_score[option]);
  }
}

TEST_F(QuizRunTest, OptionOutsideOneToThreeCountsAsNoAnswer) {
  for (int option : {0, 4, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(option);
    engine::StartQuiz(3);
    PlayRun([option](int) { return std::optional<int>(option); });
    EXPECT_EQ(QuizState.Score, 0);
    EXPECT_TRUE(engine::IsFinished());
  }
}

TEST_F(QuizRunTest, TenUnansweredQuestionsScoreNothing) {
  engine::StartQuiz(11);
  PlayRun(NoAnswer);
  EXPECT_EQ(QuizState.Score, 0);
  EXPECT_EQ(engine::ResultText(),
            "Вы набрали 0 баллов\rОценка за тестирование по руссокуму языку - "
            "Неудовлетворительно");
}

TEST_F(QuizRunTest, TenCorrectAnswersScoreTen) {
  engine::StartQuiz(12);
  PlayRun(RightAnswer);
  EXPECT_EQ(QuizState.Score, 10);
  EXPECT_EQ(engine::ResultText(),
            "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!");
}

TEST_F(QuizRunTest, StartingAgainMidRunBeginsAFreshRun) {
  engine::StartQuiz(5);
  for (int i = 0; i < 4; ++i) {
    engine::AnswerQuestion(kCorrectOption[QuizState.CurrentQuestion]);
  }
  ASSERT_EQ(QuizState.Score, 4);
  QuizState.QuestionText[2] = "stale";
  QuizState.OptionCorrect[2] = {0, 1, 1, 1};

  engine::StartQuiz();

  EXPECT_EQ(QuizState.QuestionNumber, 1);
  EXPECT_EQ(QuizState.Score, 0);
  EXPECT_EQ(QuizState.AskedQuestions.count(), 1U);
  EXPECT_TRUE(QuizState.AskedQuestions.test(QuizState.CurrentQuestion));
  EXPECT_EQ(QuizState.QuestionText[2], "Найди глаголы совершенного вида:");
  EXPECT_EQ(QuizState.OptionCorrect[2], (std::array<std::int32_t, 4>{0, 0, 1, 0}));
  PlayRun(RightAnswer);
  EXPECT_EQ(QuizState.Score, 10);
}

// ---- Calls outside a run

void ExpectSameRunState(const engine::QuizRecord& before) {
  EXPECT_EQ(QuizState.CurrentQuestion, before.CurrentQuestion);
  EXPECT_EQ(QuizState.QuestionNumber, before.QuestionNumber);
  EXPECT_EQ(QuizState.Score, before.Score);
  EXPECT_EQ(QuizState.AskedQuestions, before.AskedQuestions);
}

TEST_F(QuizRunTest, AnswerOutsideARunChangesNothing) {
  const std::optional<int> answers[] = {std::nullopt, 1, 2, 3};

  // Before any run has started.
  for (const std::optional<int>& answer : answers) {
    const engine::QuizRecord before = QuizState;
    EXPECT_FALSE(engine::AnswerQuestion(answer));
    ExpectSameRunState(before);
    EXPECT_FALSE(engine::IsFinished());
  }

  // After the tenth answer.
  engine::StartQuiz(9);
  PlayRun(RightAnswer);
  const std::string result = engine::ResultText();
  for (const std::optional<int>& answer : answers) {
    const engine::QuizRecord before = QuizState;
    EXPECT_FALSE(engine::AnswerQuestion(answer));
    ExpectSameRunState(before);
  }
  EXPECT_EQ(QuizState.Score, 10);
  EXPECT_TRUE(engine::IsFinished());
  EXPECT_EQ(engine::ResultText(), result);
}

TEST_F(QuizRunTest, DrawingWithEveryQuestionTakenDoesNothing) {
  engine::StartQuiz(4);
  PlayRun(NoAnswer);
  const engine::QuizRecord before = QuizState;
  engine::DrawQuestion();
  ExpectSameRunState(before);
}

// ---- The randomness of the order

// Over many seeded runs every bank index turns up equally often at every position, and every
// ordered pair of distinct indexes equally often as the first two questions (a draw that steps
// to the next free index on a collision keeps the first uniform but breaks the second). The
// seeds are fixed, so the checks cannot flake; each bound lies far beyond the 0.00001 level of
// its chi-square distribution (9 and 89 degrees of freedom: 37.4 and 145).
TEST_F(QuizRunTest, EveryQuestionIsEquallyLikelyInEveryPosition) {
  constexpr int kRuns = 20000;
  std::array<std::array<int, kQuestionCount + 1>, kQuestionCount> by_position{};
  std::array<std::array<int, kQuestionCount + 1>, kQuestionCount + 1> first_pairs{};
  for (int run = 0; run < kRuns; ++run) {
    engine::StartQuiz(static_cast<std::uint32_t>(run));
    const int first = QuizState.CurrentQuestion;
    for (int position = 0; position < kQuestionCount; ++position) {
      ++by_position[position][QuizState.CurrentQuestion];
      engine::AnswerQuestion(std::nullopt);
      if (position == 0) {
        ++first_pairs[first][QuizState.CurrentQuestion];
      }
    }
  }

  auto chi_square_term = [](int observed, double expected) {
    const double deviation = observed - expected;
    return deviation * deviation / expected;
  };
  const double per_index = static_cast<double>(kRuns) / kQuestionCount;
  for (int position = 0; position < kQuestionCount; ++position) {
    double chi_square = 0;
    for (int index = 1; index <= kQuestionCount; ++index) {
      chi_square += chi_square_term(by_position[position][index], per_index);
    }
    EXPECT_LT(chi_square, 45.0) << "position " << position + 1;
  }
  const double per_pair = static_cast<double>(kRuns) / (kQuestionCount * (kQuestionCount - 1));
  double chi_square = 0;
  for (int first = 1; first <= kQuestionCount; ++first) {
    EXPECT_EQ(first_pairs[first][first], 0);
    for (int second = 1; second <= kQuestionCount; ++second) {
      if (second != first) {
        chi_square += chi_square_term(first_pairs[first][second], per_pair);
      }
    }
  }
  EXPECT_LT(chi_square, 170.0);
}

}  // namespace
