// Every text of every screen, laid out as the screens lay it out, on desktops with other fonts
// than the layouts are measured for: none may show a letter as a box (an unknown glyph).
//
// Each case runs in a process of its own (as ctest runs every test): fontconfig reads its
// configuration once per process, from FONTCONFIG_FILE, when a text is first laid out.

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>

#include "app/Program.h"
#include "engine/Quiz.h"
#include "forms/Form.h"
#include "forms/gfx/FontSetUp.h"
#include "forms/gfx/TextLayout.h"
#include "forms/headless/HeadlessDisplay.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "tests/e2e/support/FontConfig.h"

namespace {

struct Tally {
  explicit Tally(forms::FontSetUp& program_fonts) : fonts(program_fonts) {}
  forms::FontSetUp& fonts;  // the program's
  int texts = 0;
  int unknown_glyphs = 0;
  std::set<std::string> families;
  std::string first_box;  // the first text with a box, for the failure message
};

void LayOut(Tally& tally, std::string_view text, const forms::Font& font) {
  if (text.empty()) {
    return;
  }
  forms::TextLayout layout;
  layout.Set(tally.fonts, text, font, 0, forms::Alignment::Left);
  const int unknown = pango_layout_get_unknown_glyphs_count(layout.Handle());
  ++tally.texts;
  tally.unknown_glyphs += unknown;
  if (unknown > 0 && tally.first_box.empty()) {
    tally.first_box = std::string(text);
  }
  tally.families.insert(forms::ResolvedFamily(tally.fonts, font));
}

void LayOutTree(Tally& tally, const forms::Control& control) {
  LayOut(tally, control.TextView(), control.GetFont());
  for (const auto& child : control.Children()) {
    LayOutTree(tally, *child);
  }
}

// The first control under `root` showing `text`, if any.
const forms::Control* Showing(const forms::Control& root, std::string_view text) {
  if (root.TextView() == text) {
    return &root;
  }
  for (const auto& child : root.Children()) {
    if (const forms::Control* found = Showing(*child, text)) {
      return found;
    }
  }
  return nullptr;
}

class FontFixture : public testing::TestWithParam<e2e::Fonts> {};

TEST_P(FontFixture, NoTextOfAnyScreenShowsAnUnknownGlyph) {
  const auto [name, value] = e2e::FontConfigEntry(GetParam(), E2E_OUTPUT_DIR);
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  }
  forms::HeadlessDisplay display;
  Program program(display);
  Tally tally(program.App().Fonts());
  const TForm4* question = nullptr;
  const TForm3* result = nullptr;
  for (forms::Form* form : program.App().Forms()) {
    LayOutTree(tally, form->Client());
    question = question ? question : dynamic_cast<const TForm4*>(form);
    result = result ? result : dynamic_cast<const TForm3*>(form);
  }
  ASSERT_NE(question, nullptr);
  ASSERT_NE(result, nullptr);

  // Every question and option of the bank in the fonts of the controls that show them.
  const engine::QuizRecord& quiz = engine::QuizState;
  const forms::Control* asked =
      Showing(question->Client(), quiz.QuestionText[quiz.CurrentQuestion]);
  const forms::Control* option =
      Showing(question->Client(), quiz.OptionText[quiz.CurrentQuestion][1]);
  ASSERT_NE(asked, nullptr);
  ASSERT_NE(option, nullptr);
  for (int q = 1; q <= engine::kQuestionCount; ++q) {
    LayOut(tally, quiz.QuestionText[q], asked->GetFont());
    for (int o = 1; o <= engine::kOptionCount; ++o) {
      LayOut(tally, quiz.OptionText[q][o], option->GetFont());
    }
  }
  // Every result, in the result caption's font.
  for (int score = 0; score <= engine::kQuestionCount; ++score) {
    engine::QuizState.Score = score;
    LayOut(tally, engine::ResultText(), result->Label2->GetFont());
  }

  std::string families;
  for (const std::string& family : tally.families) {
    families += (families.empty() ? "" : ", ") + family;
  }
  std::cout << e2e::FontsName(GetParam()) << ": " << tally.texts << " texts, "
            << tally.unknown_glyphs << " unknown glyphs; faces: " << families << '\n';
  EXPECT_EQ(tally.unknown_glyphs, 0) << "first text with a box: " << tally.first_box;
}

INSTANTIATE_TEST_SUITE_P(Desktops, FontFixture,
                         testing::Values(e2e::Fonts::System, e2e::Fonts::LatinSans,
                                         e2e::Fonts::LatinMsSansSerif, e2e::Fonts::NoFont,
                                         e2e::Fonts::DejaVuOnly, e2e::Fonts::SansOnly),
                         [](const testing::TestParamInfo<e2e::Fonts>& param) {
                           return std::string(e2e::FontsName(param.param));
                         });

}  // namespace
