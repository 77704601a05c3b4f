/*
 * Checks that loading the question bank fills the global quiz state with the right texts and
 * correctness flags. Each fixture test starts from a blank state, calls the loader and compares
 * the result with a hand-written table, through one helper shared by the first and last tests. The
 * last test also spoils the loaded arrays to show that a second load restores them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "engine/Quiz.h"

namespace {

using engine::QuizState;

struct ExpectedQuestion {
  int index;
  std::string_view question;
  std::array<std::string_view, 3> options;
  // One flag per option, 1 for the correct one. Positions count from 0 here but from 1 in the quiz
  // state, so {0, 0, 1} marks option 3.
  std::array<int, 3> flags;
};

// Written out independently of the engine's own table.
constexpr ExpectedQuestion kExpected[] = {
    {1, "Глагол - это:", {"Часть слова", "Часть речи", "Самостоятельная часть речи"}, {0, 0, 1}},
    {2,
     "Найди глаголы совершенного вида:",
     {"кланяться, шепчет, нарисует", "нарисует, поиграем, выступят", "нарисует, игрет, выступят"},
     {0, 1, 0}},
    {3,
     "В каком предложении в глаголе нужно писать \"-ться\"?",
     {"Отцветает тополь, белый пух кружит(?)ся", "Я и лесом, я и топью пробират(?)ся не боюсь",
      "Как облаком живым, фонтан сияющий клубит(?)ся"},
     {0, 1, 0}},
    {4,
     "Какие глаголы с НЕ пишутся раздельно?",
     {"(не)навидеть, (не)здоровится, (не)годовать", "(не)навидеть, (не)готовился, (не)был",
      "(не)готовился, (не)был, (не)болел"},
     {0, 0, 1}},
    {5,
     "Найди глаголы I спряжения:",
     {"скаж..шь, шепч..тся, хохоч..т", "скаж..шь, ход..т, стро..м", "ход..т, стро..м, отпил..т"},
     {1, 0, 0}},
    {6,
     "В каком предложении в окончании глагола пишется буква И?",
     {"Зима еще хлопоч..т", "Дремл..т лес под сказку сна", "А воздух уж весною дыш..т"},
     {0, 0, 1}},
    {7,
     "Найди глаголы настоящего времени:",
     {"купается, купил, кричат", "купается, покупаем, кричат", "купается, принесут, кричат"},
     {0, 1, 0}},
    {8,
     "Какие слова являются глаголами?",
     {"ночь, спит, красивый", "ночь, тихо, луна", "спит, лежать, играл"},
     {0, 0, 1}},
    {9,
     "Глаголы в предложении чаще всего бывают:",
     {"сказуемыми", "определениями", "дополнениями"},
     {1, 0, 0}},
    {10,
     "Какой глагол отвечает на вопрос: \"Что делает?\"",
     {"На солнышке согрелась ель", "Подтаяла сосна", "Идет апрель"},
     {0, 0, 1}},
};

class QuestionBankTest : public ::testing::Test {
 protected:
  // The quiz state is global and outlives a test, so without this reset texts loaded by an earlier
  // test could hide a loader that does nothing.
  void SetUp() override { QuizState = engine::QuizRecord{}; }
};

void ExpectBankLoaded() {
  for (const ExpectedQuestion& expected : kExpected) {
    // Adds the bank index to any failure below, which would otherwise show only the two differing
    // values.
    SCOPED_TRACE(expected.index);
    EXPECT_EQ(QuizState.QuestionText[expected.index], expected.question);
    for (int option = 1; option <= 3; ++option) {
      // The state's option slots start at 1, hence the shift by one: for question 5, option 1 is
      // compared with options[0] and flags[0], which is 1.
      EXPECT_EQ(QuizState.OptionText[expected.index][option], expected.options[option - 1]);
      EXPECT_EQ(QuizState.OptionCorrect[expected.index][option], expected.flags[option - 1]);
    }
  }
}

TEST_F(QuestionBankTest, LoadsEveryTextAndFlagAtItsBankIndex) {
  engine::LoadQuestionBank();
  ExpectBankLoaded();
}

TEST_F(QuestionBankTest, MarksTheConjugationWithLatinCapitalI) {
  engine::LoadQuestionBank();
  // Question 5 is the only place where a Latin letter stands in Cyrillic text; question 6
  // asks about the Cyrillic letter И, which looks alike.
  EXPECT_NE(QuizState.QuestionText[5].find(" I "), std::string_view::npos);
  // In UTF-8 no byte of a Cyrillic letter falls in the ASCII range, so this search can match only
  // a real Latin I.
  EXPECT_EQ(QuizState.QuestionText[6].find('I'), std::string_view::npos);
  EXPECT_NE(QuizState.QuestionText[6].find("буква И?"), std::string_view::npos);
}

TEST_F(QuestionBankTest, ReloadingOverwritesWhateverTheArraysHeld) {
  engine::LoadQuestionBank();
  // A copy of the whole record, so spoiling the live state below leaves the reference values
  // alone.
  const engine::QuizRecord first = QuizState;
  for (int index = 1; index <= engine::kQuestionCount; ++index) {
    QuizState.QuestionText[index] = "stale";
    for (int option = 1; option <= engine::kOptionCount; ++option) {
      QuizState.OptionText[index][option] = "stale";
      // The bank's flags are 0 or 1, so a 7 that survives the reload cannot pass for a loaded
      // value.
      QuizState.OptionCorrect[index][option] = 7;
    }
  }

  engine::LoadQuestionBank();

  // Whole arrays are compared, including slot 0, which the loop above leaves alone. This catches a
  // reload that differs from the first load; the table check below catches two loads that are
  // wrong in the same way.
  EXPECT_EQ(QuizState.QuestionText, first.QuestionText);
  EXPECT_EQ(QuizState.OptionText, first.OptionText);
  EXPECT_EQ(QuizState.OptionCorrect, first.OptionCorrect);
  ExpectBankLoaded();
}

}  // namespace
