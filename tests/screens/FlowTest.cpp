// Whole attempts driven through the screens by clicks, and every way out of the program.
//
// Sections: attempts; while a question screen is open; cursors, hints, leaving and double clicks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/screens/ProgramFixture.h"

namespace {

using Flow = ProgramFixture;

// ---- Attempts

std::string Number(int question) {
  return "Вопрос №  " + std::to_string(question);
}

TEST_F(Flow, StartUpQuestionScreenHoldsTheFirstQuestionAndIsNeverShown) {
  EXPECT_EQ(app_.MainForm(), Form1);
  EXPECT_EQ(Form4->Label4->Text(), Number(1));
  EXPECT_EQ(Form4->Label2->Text(),
            engine::QuizState.QuestionText[engine::QuizState.CurrentQuestion]);
  EXPECT_EQ(Form4->PB1->Position(), 0);
  Start();
  driver_.Then([this] { EXPECT_EQ(driver_.VisibleForms(), std::vector<forms::Form*>{Form1}); });
  Run();
  EXPECT_EQ(display_.WindowsCreated(), 1);
}

// Each question gets a correct, a wrong or no answer in turn; the screen must show the number
// in order, the bar must follow the score, and the result must reach the instructions screen.
TEST_F(Flow, AttemptAnsweredByClicks) {
  TForm4* startup_screen = Form4;
  std::set<int> asked;
  int score = 0;
  int caption_top = 0;
  Start();
  WaitForStartLink();
  ClickStartLink();
  ClickStartButton();
  driver_.Then([&] {
    EXPECT_NE(Form4, startup_screen);
    EXPECT_TRUE(Form4->Modal());
    EXPECT_EQ(Form4->GetOwner(), Form3);
    EXPECT_FALSE(Form3->Enabled());
  });
  driver_.Advance(
      3 * ScrollingCaption::kInterval);  // the result caption moves on under the question screen
  for (int question = 1; question <= engine::kQuestionCount; ++question) {
    if (question > 1) {
      driver_.Advance(kPupilPause);
    }
    driver_.Then([&, question] {
      SCOPED_TRACE("question " + std::to_string(question));
      const auto& quiz = engine::QuizState;
      EXPECT_EQ(Form4->Label4->Text(), Number(question));
      EXPECT_EQ(Form4->Label2->Text(), quiz.QuestionText[quiz.CurrentQuestion]);
      for (int option = 1; option <= 3; ++option) {
        EXPECT_EQ(OptionsOf(*Form4)[option - 1]->Text(),
                  quiz.OptionText[quiz.CurrentQuestion][option]);
        EXPECT_FALSE(OptionsOf(*Form4)[option - 1]->Checked());
      }
      EXPECT_EQ(Form4->PB1->Position(), score);
      asked.insert(quiz.CurrentQuestion);
      caption_top = Form3->Label2->Top();
      switch (question % 3) {
        case 1:
          ++score;
          AnswerNow(CorrectOption());
          break;
        case 2:
          AnswerNow(WrongOption());
          break;
        default:
          AnswerNow(std::nullopt);  // counts as wrong
      }
    });
  }
  driver_.Then([&] {
    EXPECT_EQ(asked.size(), 10U);
    EXPECT_EQ(engine::QuizState.QuestionNumber, 11);  // no eleventh question drawn
    EXPECT_EQ(engine::QuizState.Score, score);
    EXPECT_EQ(Form4->PB1->Position(), score);
    EXPECT_EQ(Form4->Label4->Text(), Number(10));
    EXPECT_EQ(Form3->Label2->Text(), engine::ResultText());
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 4 баллов\rОценка за тестирование по руссокуму "
              "языку - Неудовлетворительно");
    // The question screen is hidden and kept; the instructions screen is in front and active,
    // and its caption was not restarted: no activation handler ran.
    EXPECT_FALSE(Form4->Visible());
    EXPECT_EQ(Form3->OwnedForms().size(), 1U);
    EXPECT_TRUE(Form3->Enabled());
    EXPECT_EQ(driver_.FocusedForm(), Form3);
    EXPECT_EQ(driver_.VisibleForms(), std::vector<forms::Form*>{Form3});
    ASSERT_FALSE(display_.Windows().empty());
    EXPECT_EQ(display_.Windows().back(), Form3->Window());  // in front
    EXPECT_EQ(Form3->Label2->Top(), caption_top);
    // 3 ticks, then 5 per answer but the last: 48 ticks, 4 into the second cycle of 44.
    EXPECT_EQ(caption_top, 156 - 4 * 5);
  });
  driver_.Advance(120);
  driver_.Then([&] { EXPECT_EQ(Form3->Label2->Top(), caption_top - 5); });
  Run();
}

TEST_F(Flow, EveryAttemptRunsOnAFreshScreenAndReplacesTheResult) {
  std::vector<TForm4*> screens;
  Start();
  WaitForStartLink();
  ClickStartLink();
  ClickStartButton();
  for (int i = 0; i < engine::kQuestionCount; ++i) {
    AnswerCorrectly();
  }
  driver_.Then([&] {
    screens.push_back(Form4);
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!");
  });
  ClickStartButton();
  driver_.Then([&] {
    // A new screen at question 1 with an empty bar; the old result still scrolls behind it.
    EXPECT_NE(Form4, screens.back());
    EXPECT_EQ(Form4->Label4->Text(), Number(1));
    EXPECT_EQ(Form4->PB1->Position(), 0);
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!");
    EXPECT_EQ(driver_.VisibleForms().size(), 2U);
  });
  AnswerAllUnanswered();
  driver_.Then([&] {
    screens.push_back(Form4);
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 0 баллов\rОценка за тестирование по руссокуму языку - "
              "Неудовлетворительно");
    EXPECT_EQ(Form3->OwnedForms().size(), 2U);
    for (TForm4* screen : screens) {
      EXPECT_FALSE(screen->Visible());
    }
  });
  Run();
}

// ---- While a question screen is open

TEST_F(Flow, InstructionsScreenTakesNoInputWhileAQuestionScreenIsOpen) {
  TForm4* attempt = nullptr;
  Start();
  WaitForStartLink();
  ClickStartLink();
  ClickStartButton();
  driver_.Then([&] { attempt = Form4; });
  ClickStartButton();
  driver_.ClickMenu(*Form3);
  driver_.RequestClose(*Form3);
  driver_.Then([&] {
    EXPECT_EQ(Form4, attempt);
    EXPECT_EQ(Form3->OwnedForms().size(), 1U);
    EXPECT_FALSE(app_.Terminated());
    EXPECT_TRUE(Form3->Visible());
    EXPECT_TRUE(attempt->Modal());
    EXPECT_EQ(driver_.FocusedForm(), attempt);
  });
  AnswerAllUnanswered();
  Run();
  EXPECT_FALSE(app_.Terminated());
}

TEST_F(Flow, CloseRequestOnAQuestionScreenAbandonsTheAttempt) {
  Start();
  WaitForStartLink();
  ClickStartLink();
  ClickStartButton();
  AnswerAllUnanswered();  // a first result: 0
  ClickStartButton();
  for (int i = 0; i < 3; ++i) {
    AnswerCorrectly();
  }
  driver_.Then([this] { driver_.CloseNow(*Form4); });
  driver_.Then([this] {
    EXPECT_FALSE(Form4->Visible());
    EXPECT_TRUE(Form3->Visible());
    EXPECT_TRUE(Form3->Enabled());
    EXPECT_EQ(driver_.FocusedForm(), Form3);
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 0 баллов\rОценка за тестирование по руссокуму языку - "
              "Неудовлетворительно");
    EXPECT_EQ(engine::QuizState.QuestionNumber, 4);  // unfinished until the next quiz
  });
  // The instructions screen takes input again: a new attempt starts at question 1.
  ClickStartButton();
  driver_.Then([] {
    EXPECT_EQ(Form4->Label4->Text(), Number(1));
    EXPECT_EQ(Form3->OwnedForms().size(), 3U);
  });
  AnswerAllUnanswered();
  Run();
}

// ---- Cursors, hints, leaving and double clicks

TEST_F(Flow, HandCursorsOnBothButtonsAndTheHintOfTheBar) {
  Start();
  WaitForStartLink();
  ClickStartLink();
  driver_.Then([this] { driver_.MoveNow(*Form3, Center(*Form3->StaticText1)); });
  driver_.Then([this] { EXPECT_EQ(driver_.CursorOver(*Form3), forms::Cursor::Hand); });
  ClickStartButton();
  driver_.Then([this] {
    // Disabled under the question screen, the instructions screen shows no hand.
    EXPECT_EQ(driver_.CursorOver(*Form3), forms::Cursor::Arrow);
    driver_.MoveNow(*Form4, Center(*Form4->StaticText1));
  });
  driver_.Then([this] {
    EXPECT_EQ(driver_.CursorOver(*Form4), forms::Cursor::Hand);
    driver_.MoveNow(*Form4, Center(*Form4->PB1));
  });
  driver_.Advance(forms::Application::kHintDelay);
  driver_.Then([this] {
    EXPECT_EQ(driver_.CursorOver(*Form4), forms::Cursor::Arrow);
    EXPECT_EQ(driver_.HintShown(), "Количество верных ответов");
  });
  AnswerAllUnanswered();
  Run();
}

// "Выход" and a close request on the instructions screen both end the program, before any
// attempt or after several.
TEST_F(Flow, LeavingFromTheInstructionsScreen) {
  struct Case {
    const char* name;
    int attempts;
    bool by_menu;
  };
  for (const Case c : {Case{"menu first", 0, true}, Case{"menu after 2", 2, true},
                       Case{"close first", 0, false}, Case{"close after 1", 1, false}}) {
    SCOPED_TRACE(c.name);
    forms::HeadlessDisplay display;
    Program program(display);
    forms::Application& app = program.App();
    forms::Driver driver(display, app);
    Form1->Show();
    driver.Advance(kFadeIn);
    driver.Then([&] { driver.ClickNow(*Form1, Center(*Form1->Label5)); });
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      driver.Then([&] { driver.ClickNow(*Form3, Center(*Form3->StaticText1)); });
      for (int i = 0; i < engine::kQuestionCount; ++i) {
        driver.Advance(kPupilPause);
        driver.Then([&] { driver.ClickNow(*Form4, Center(*Form4->StaticText1)); });
      }
    }
    if (c.by_menu) {
      driver.ClickMenu(*Form3);
    } else {
      driver.RequestClose(*Form3);
    }
    driver.RunScript();
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_TRUE(app.VisibleForms().empty());
    EXPECT_EQ(Form3->OwnedForms().size(), static_cast<std::size_t>(c.attempts));
  }
}

}  // namespace

// Children double-click buttons out of habit: a double click on "ОК" answers one question.
TEST_F(Flow, ADoubleClickOnOkAnswersOneQuestion) {
  Start();
  WaitForStartLink();
  ClickStartLink();
  ClickStartButton();
  driver_.Then([this] {
    driver_.ClickNow(*Form4, Center(*OptionsOf(*Form4)[CorrectOption() - 1]));
    driver_.ClickNow(*Form4, Center(*Form4->StaticText1));
    driver_.ClickNow(*Form4, Center(*Form4->StaticText1));
  });
  driver_.Then([] {
    EXPECT_EQ(engine::QuizState.QuestionNumber, 2);
    EXPECT_EQ(Form4->Label4->Text(), Number(2));
    EXPECT_EQ(Form4->PB1->Position(), 1);
  });
  AnswerAllUnanswered();  // nine more, and one click more than needed goes nowhere
  Run();
}
