// The program by keyboard alone: a whole attempt, the focus each screen starts with, "ОК"
// by Return with nothing chosen, "Выход" by F10, and nothing reaching the screen under the
// question screen.
//
// Sections: the fixture: keys and focus; the tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/gfx/Colors.h"
#include "tests/screens/ProgramFixture.h"

namespace {

using forms::Key;

// ---- The fixture: keys and focus

class Keyboard : public ProgramFixture {
 protected:
  forms::Control* FocusedOn(const forms::Form& form) const { return driver_.FocusedControl(form); }
  bool NoneChecked() const {
    for (const forms::RadioButton* option : OptionsOf(*Form4)) {
      if (option->Checked()) {
        return false;
      }
    }
    return true;
  }
  // From the title screen to an open question screen, by keys.
  void OpenQuestionScreenByKeys() {
    Start();
    WaitForStartLink();
    driver_.Then([this] { driver_.KeyNow(*Form1, Key::Return); });
    driver_.Then([this] { driver_.KeyNow(*Form3, Key::Space); });
  }
  std::vector<forms::Color> PixelsOf(const forms::Form& form, const forms::Control& control) const {
    std::vector<forms::Color> pixels;
    const forms::Rect r = control.BoundsInClient();
    for (int y = r.y; y < r.Bottom(); ++y) {
      for (int x = r.x; x < r.Right(); ++x) {
        pixels.push_back(driver_.Pixel(form, {x, y}));
      }
    }
    return pixels;
  }
  // Steps: the focused control's pixels before and after the first key (Shift alone); the cue
  // shows only then, and only on that control.
  void ExpectCueAfterFirstKey(forms::Form* const& form, forms::Control* const& focused,
                              forms::Control* const& other, const std::string& png) {
    driver_.Then([=, this, &form, &focused, &other] {
      ASSERT_EQ(FocusedOn(*form), focused);
      plain_ = PixelsOf(*form, *focused);
      other_plain_ = PixelsOf(*form, *other);
      driver_.KeyNow(*form, Key::Other, forms::kShiftKey);
    });
    driver_.Then([=, this, &form, &focused, &other] {
      EXPECT_NE(PixelsOf(*form, *focused), plain_) << png;
      EXPECT_EQ(PixelsOf(*form, *other), other_plain_) << png;
      EXPECT_TRUE(driver_.SavePng(*form, std::string(SCREENS_TEST_OUTPUT_DIR "/") + png));
    });
  }
  std::vector<forms::Color> plain_;
  std::vector<forms::Color> other_plain_;
  // Ends the program with the question screen still open.
  void EndInAttempt() {
    driver_.Then([this] { app_.Terminate(); });
    Run();
  }
  // The keys that check option `option` from the group's first button, nothing checked.
  void ChooseNow(int option) {
    switch (option) {
      case 1:
        driver_.KeyNow(*Form4, Key::Space);
        break;
      case 2:
        driver_.KeyNow(*Form4, Key::Down);
        break;
      default:
        driver_.KeyNow(*Form4, Key::Up);  // wraps round to the last
    }
  }
};

// ---- The tests

TEST_F(Keyboard, AWholeAttemptByKeysAlone) {
  Start();
  driver_.Then([this] { EXPECT_EQ(FocusedOn(*Form1), nullptr); });  // the link is not there yet
  WaitForStartLink();
  driver_.Then([this] {
    EXPECT_EQ(FocusedOn(*Form1), Form1->Label5);  // focused as it comes into view
    driver_.KeyNow(*Form1, Key::Return);
  });
  driver_.Then([this] {
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(FocusedOn(*Form3), Form3->StaticText1);
    driver_.KeyNow(*Form3, Key::Return);
  });
  for (int question = 1; question <= engine::kQuestionCount; ++question) {
    driver_.Advance(kPupilPause);
    driver_.Then([this, question] {
      SCOPED_TRACE("question " + std::to_string(question));
      EXPECT_EQ(Form4->Label4->Text(), "Вопрос №  " + std::to_string(question));
      EXPECT_EQ(FocusedOn(*Form4), Form4->RadioButton1);  // the option group, nothing chosen
      EXPECT_TRUE(NoneChecked());
      ChooseNow(CorrectOption());
    });
    driver_.Then([this] {
      EXPECT_TRUE(OptionsOf(*Form4)[CorrectOption() - 1]->Checked());
      driver_.KeyNow(*Form4, Key::Tab);
      driver_.KeyNow(*Form4, Key::Return);
    });
  }
  driver_.Then([this] {
    EXPECT_EQ(driver_.VisibleForms(), std::vector<forms::Form*>{Form3});
    EXPECT_EQ(Form3->Label2->Text(),
              "Вы набрали 10 баллов\rОценка за тестирование по руссокуму языку - Отлично!");
    EXPECT_EQ(FocusedOn(*Form3), Form3->StaticText1);  // back on "Начать !"
    EXPECT_EQ(Form4->PB1->Position(), 10);
  });
  Run();
}

TEST_F(Keyboard, TabOnTheQuestionScreenWrapsAndChecksNothing) {
  OpenQuestionScreenByKeys();
  driver_.Then([this] {
    const std::vector<forms::Control*> chain = Form4->Focus().Stops();
    EXPECT_EQ(chain, (std::vector<forms::Control*>{Form4->RadioButton1, Form4->StaticText1}));
    driver_.KeyNow(*Form4, Key::Tab);
    driver_.KeyNow(*Form4, Key::Tab);  // wraps round to the group
  });
  driver_.Then([this] {
    EXPECT_EQ(FocusedOn(*Form4), Form4->RadioButton1);
    EXPECT_TRUE(NoneChecked());
    driver_.KeyNow(*Form4, Key::Tab, forms::kShiftKey);
  });
  driver_.Then([this] {
    EXPECT_EQ(FocusedOn(*Form4), Form4->StaticText1);
    EXPECT_TRUE(NoneChecked());
  });
  EndInAttempt();
}

TEST_F(Keyboard, ReturnWithNothingChosenMovesOnAndEscapeDoesNothing) {
  OpenQuestionScreenByKeys();
  driver_.Then([this] {
    driver_.KeyNow(*Form4, Key::Escape);  // an attempt is never lost by one stray key
    driver_.KeyNow(*Form4, Key::Return);  // on the group: no default button
  });
  driver_.Then([this] {
    EXPECT_TRUE(Form4->Visible());
    EXPECT_EQ(Form4->Label4->Text(), "Вопрос №  1");
    driver_.KeyNow(*Form4, Key::Tab);
    driver_.KeyNow(*Form4, Key::Return);
  });
  driver_.Then([this] {
    EXPECT_EQ(Form4->Label4->Text(), "Вопрос №  2");
    EXPECT_EQ(Form4->PB1->Position(), 0);
    EXPECT_EQ(engine::QuizState.Score, 0);
    EXPECT_EQ(FocusedOn(*Form4), Form4->RadioButton1);  // back on the group
    EXPECT_TRUE(NoneChecked());
  });
  EndInAttempt();
}

TEST_F(Keyboard, KeysUnderTheQuestionScreenDoNothing) {
  OpenQuestionScreenByKeys();
  driver_.Then([this] {
    driver_.KeyNow(*Form3, Key::Space);
    driver_.KeyNow(*Form3, Key::F10);
    driver_.KeyNow(*Form3, Key::Return);
  });
  driver_.Then([this] {
    EXPECT_FALSE(app_.Terminated());
    EXPECT_FALSE(Form3->Focus().MenuSelected());
    EXPECT_EQ(driver_.VisibleForms(), (std::vector<forms::Form*>{Form3, Form4}));
    EXPECT_EQ(Form3->OwnedForms().size(), 1U);  // still the one question screen
  });
  EndInAttempt();
}

// Mouse-only runs keep today's pixels (every render and screenshot comparison holds); the
// first key shows the cue. The PNGs are for a person to look at.
TEST_F(Keyboard, FocusCuesShowOnEachScreenOnlyAfterAKey) {
  Start();
  WaitForStartLink();
  forms::Form* title = Form1;
  forms::Form* instructions = Form3;
  forms::Form* question = nullptr;
  forms::Control* link = Form1->Label5;
  forms::Control* subtitle = Form1->Label2;
  forms::Control* start = Form3->StaticText1;
  forms::Control* paragraph = Form3->Label3;
  forms::Control* option = nullptr;
  forms::Control* ok = nullptr;
  ExpectCueAfterFirstKey(title, link, subtitle, "keys_title.png");
  ClickStartLink();
  ExpectCueAfterFirstKey(instructions, start, paragraph, "keys_instructions.png");
  driver_.Then([this] { driver_.KeyNow(*Form3, Key::F10); });
  driver_.Then([this] {
    EXPECT_TRUE(driver_.SavePng(*Form3, SCREENS_TEST_OUTPUT_DIR "/keys_menu.png"));
    driver_.KeyNow(*Form3, Key::Escape);
  });
  ClickStartButton();
  driver_.Then([&] {
    question = Form4;
    option = Form4->RadioButton1;
    ok = Form4->StaticText1;
  });
  ExpectCueAfterFirstKey(question, option, ok, "keys_question.png");
  driver_.Then([this] { driver_.KeyNow(*Form4, Key::Down); });
  driver_.Then([this] {
    EXPECT_TRUE(driver_.SavePng(*Form4, SCREENS_TEST_OUTPUT_DIR "/keys_question_option2.png"));
    driver_.KeyNow(*Form4, Key::Tab);
  });
  driver_.Then([this] {
    EXPECT_TRUE(driver_.SavePng(*Form4, SCREENS_TEST_OUTPUT_DIR "/keys_question_ok.png"));
  });
  EndInAttempt();
}

TEST_F(Keyboard, F10ThenReturnEndsTheProgram) {
  Start();
  WaitForStartLink();
  driver_.Then([this] { driver_.KeyNow(*Form1, Key::Space); });
  driver_.Then([this] {
    driver_.KeyNow(*Form3, Key::F10);
    driver_.KeyNow(*Form3, Key::Escape);  // leaves the menu bar, ends nothing
  });
  driver_.Then([this] {
    EXPECT_FALSE(Form3->Focus().MenuSelected());
    EXPECT_TRUE(Form3->Visible());
    driver_.KeyNow(*Form3, Key::F10);
    driver_.KeyNow(*Form3, Key::Return);
  });
  Run();
  EXPECT_TRUE(app_.Terminated());
  EXPECT_FALSE(Form3->Visible());
}

}  // namespace
