/*
 * Keeps the ten questions in a compile-time table and unpacks them into the shared quiz record.
 * StartQuiz runs the loader before its first draw, so AnswerQuestion finds the flags it adds to
 * the score. The record receives only string views onto the literals, which live as long as the
 * program.
 */
#include <cstddef>

#include "engine/Quiz.h"

namespace engine {
namespace {

// The options sit at indexes 0 to 2, while correct_option counts from 1 like the quiz record.
struct BankQuestion {
  std::string_view question;
  std::array<std::string_view, kOptionCount> options;
  int correct_option;  // 1..3
};

// The texts are shown exactly as written here, spellings and markers included: "(?)",
// "(не)" and ".." mark the spot a question asks about, and question 5 writes the
// conjugation number as the Latin capital I.
constexpr std::array<BankQuestion, kQuestionCount> kBank = {{
    {"Глагол - это:", {"Часть слова", "Часть речи", "Самостоятельная часть речи"}, 3},
    {"Найди глаголы совершенного вида:",
     {"кланяться, шепчет, нарисует", "нарисует, поиграем, выступят", "нарисует, игрет, выступят"},
     2},
    {"В каком предложении в глаголе нужно писать \"-ться\"?",
     {"Отцветает тополь, белый пух кружит(?)ся", "Я и лесом, я и топью пробират(?)ся не боюсь",
      "Как облаком живым, фонтан сияющий клубит(?)ся"},
     2},
    {"Какие глаголы с НЕ пишутся раздельно?",
     {"(не)навидеть, (не)здоровится, (не)годовать", "(не)навидеть, (не)готовился, (не)был",
      "(не)готовился, (не)был, (не)болел"},
     3},
    {"Найди глаголы I спряжения:",
     {"скаж..шь, шепч..тся, хохоч..т", "скаж..шь, ход..т, стро..м", "ход..т, стро..м, отпил..т"},
     1},
    {"В каком предложении в окончании глагола пишется буква И?",
     {"Зима еще хлопоч..т", "Дремл..т лес под сказку сна", "А воздух уж весною дыш..т"},
     3},
    {"Найди глаголы настоящего времени:",
     {"купается, купил, кричат", "купается, покупаем, кричат", "купается, принесут, кричат"},
     2},
    {"Какие слова являются глаголами?",
     {"ночь, спит, красивый", "ночь, тихо, луна", "спит, лежать, играл"},
     3},
    {"Глаголы в предложении чаще всего бывают:",
     {"сказуемыми", "определениями", "дополнениями"},
     1},
    {"Какой глагол отвечает на вопрос: \"Что делает?\"",
     {"На солнышке согрелась ель", "Подтаяла сосна", "Идет апрель"},
     3},
}};

}  // namespace

// Reads each table index one below the slot it writes: row 0 fills question slot 1 and row 9 fills
// slot 10. Slot 0 is left untouched.
void LoadQuestionBank() {
  for (int index = 1; index <= kQuestionCount; ++index) {
    const BankQuestion& entry = kBank[static_cast<std::size_t>(index - 1)];
    QuizState.QuestionText[index] = entry.question;
    for (int option = 1; option <= kOptionCount; ++option) {
      QuizState.OptionText[index][option] = entry.options[static_cast<std::size_t>(option - 1)];
      // Every option gets a flag, so a reload leaves no stale ones. With correct_option 2, options
      // 1, 2 and 3 get 0, 1 and 0.
      QuizState.OptionCorrect[index][option] = option == entry.correct_option ? 1 : 0;
    }
  }
}

}  // namespace engine
