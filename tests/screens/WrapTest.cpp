// Where the screens' wrapped texts break: only at spaces, as the desktop's own word wrap
// does, never after a hyphen or a quote inside a word.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Quiz.h"
#include "forms/gfx/TextLayout.h"
#include "tests/forms/TextLines.h"
#include "tests/screens/ProgramFixture.h"

namespace {

struct WrappedText {
  std::string text;
  forms::Font font;
  int width = 0;
};

using Wrap = ProgramFixture;

// Every wrapped text of the screens in the box it is drawn in: the instructions, the result
// of every score, the prompt and every question of the bank, and each option that does not
// fit on one line (none today).
TEST_F(Wrap, EveryWrappedTextOfTheScreensBreaksOnlyAtSpaces) {
  std::vector<WrappedText> texts;
  const auto add = [&](const forms::Label& label, std::string text) {
    texts.push_back({std::move(text), label.GetFont(), label.Width()});
  };
  add(*Form3->Label3, std::string(Form3->Label3->Text()));
  add(*Form3->Label1, std::string(Form3->Label1->Text()));
  for (int score = 0; score <= engine::kQuestionCount; ++score) {
    engine::QuizState.Score = score;
    add(*Form3->Label2, engine::ResultText());
  }
  add(*Form4->Label1, std::string(Form4->Label1->Text()));
  for (int question = 1; question <= engine::kQuestionCount; ++question) {
    add(*Form4->Label2, std::string(engine::QuizState.QuestionText[question]));
    for (int option = 1; option <= engine::kOptionCount; ++option) {
      const forms::RadioButton& radio = *OptionsOf(*Form4)[option - 1];
      const std::string text(engine::QuizState.OptionText[question][option]);
      const int width = radio.CaptionBox().width;
      if (forms::MeasureText(app_.Fonts(), text, radio.GetFont()).width > width) {
        texts.push_back({text, radio.GetFont(), width});
      }
    }
  }
  int wraps = 0;
  for (const WrappedText& wrapped : texts) {
    SCOPED_TRACE(wrapped.text);
    for (const auto& line :
         forms_test::WrappedLines(app_.Fonts(), wrapped.text, wrapped.font, wrapped.width)) {
      if (line.wrapped) {
        ++wraps;
        EXPECT_TRUE(line.text.ends_with(' ')) << "line \"" << line.text << "\"";
      }
    }
  }
  // Not a vacuous check: most of these texts take two lines or more.
  EXPECT_GE(wraps, 15);
}

// The question that showed it: the quoted ending stays whole on the second line.
TEST_F(Wrap, AQuotedEndingWithAHyphenStaysWhole) {
  const auto lines = forms_test::WrappedLines(app_.Fonts(), engine::QuizState.QuestionText[3],
                                              Form4->Label2->GetFont(), Form4->Label2->Width());
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_TRUE(lines[1].text.ends_with("\"-ться\"?")) << lines[1].text;
}

}  // namespace
