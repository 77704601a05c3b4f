/*
 * Runs one attempt against the engine's shared quiz state: creation starts the quiz and shows its
 * first question, then each click submits the checked option and either shows the next question or
 * puts the result text into Form3 and closes.
 */
#include "screens/Unit4.h"

#include <string>

#include "screens/Unit3.h"

TForm4* Form4 = nullptr;  // NOLINT(readability-identifier-naming)

void TForm4::FormCreate() {
  engine::StartQuiz();
  ShowQuestion();
}

void TForm4::ShowQuestion() {
  const engine::QuizRecord& quiz = engine::QuizState;
  Label4->SetText("Вопрос №  " + std::to_string(quiz.QuestionNumber));
  // The bank's texts are constants: the screen keeps views of them, not copies.
  Label2->SetConstantText(quiz.QuestionText[quiz.CurrentQuestion]);
  const auto options = Options();
  for (int option = 1; option <= engine::kOptionCount; ++option) {
    forms::RadioButton& button = *options[option - 1];
    button.SetConstantText(quiz.OptionText[quiz.CurrentQuestion][option]);
    // The same three buttons serve every question, so a mark left from the last one would be read
    // by ChosenOption as the next answer.
    button.SetChecked(false);
  }
  Focus().Enter(*RadioButton1);  // the option group, nothing chosen
}

std::optional<int> TForm4::ChosenOption() const {
  const auto options = Options();
  for (int option = 1; option <= engine::kOptionCount; ++option) {
    if (options[option - 1]->Checked()) {
      return option;
    }
  }
  return std::nullopt;
}

void TForm4::StaticText1Click(forms::Control& /*sender*/) {
  if (engine::AnswerQuestion(ChosenOption())) {
    PB1->StepIt();
  }
  // Asked only after AnswerQuestion, so the last answer leads to the result.
  if (!engine::IsFinished()) {
    ShowQuestion();
    return;
  }
  Form3->Label2->SetText(engine::ResultText());
  Form4->Close();
  Form3->Show();
}
