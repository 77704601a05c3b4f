// Renders every screen in each of its states to PNG files in the build directory, for a
// person to look at, and probes the pixels the layouts pin down: bevel rules, the edges of
// drawn pictures and the colours of texts.

#include <gtest/gtest.h>

#include <string>

#include "forms/gfx/Colors.h"
#include "tests/screens/ProgramFixture.h"

namespace {

class Render : public ProgramFixture {
 protected:
  void Save(const forms::Form& form, const std::string& name) {
    EXPECT_TRUE(driver_.SavePng(form, std::string(SCREENS_TEST_OUTPUT_DIR "/") + name + ".png"));
  }
  // Whether every pixel of `area` (client coordinates) has `color`.
  bool All(const forms::Form& form, forms::Rect area, forms::Color color) const {
    for (int y = area.y; y < area.Bottom(); ++y) {
      for (int x = area.x; x < area.Right(); ++x) {
        if (driver_.Pixel(form, {x, y}) != color) {
          return false;
        }
      }
    }
    return true;
  }
  bool Any(const forms::Form& form, forms::Rect area, forms::Color color) const {
    for (int y = area.y; y < area.Bottom(); ++y) {
      for (int x = area.x; x < area.Right(); ++x) {
        if (driver_.Pixel(form, {x, y}) == color) {
          return true;
        }
      }
    }
    return false;
  }
  bool AnyBut(const forms::Form& form, forms::Rect area, forms::Color color) const {
    return !All(form, area, color);
  }
};

TEST_F(Render, TitleScreen) {
  Start();
  driver_.Then([this] {
    Save(*Form1, "title_0ms");
    // The rule under the title group: shadow then highlight, from x 8 to x 400.
    EXPECT_TRUE(All(*Form1, {8, 199, 393, 1}, forms::kButtonShadow));
    EXPECT_TRUE(All(*Form1, {8, 200, 393, 1}, forms::kButtonHighlight));
    EXPECT_NE(driver_.Pixel(*Form1, {7, 199}), forms::kButtonShadow);
    EXPECT_NE(driver_.Pixel(*Form1, {401, 199}), forms::kButtonShadow);
    // The title is white on white; the late items are not drawn yet.
    EXPECT_TRUE(All(*Form1, Form1->Label1->BoundsInClient(), forms::kWhite));
    EXPECT_TRUE(All(*Form1, Form1->Image3->BoundsInClient(), forms::kWhite));
    // The geese are drawn 177 x 167: below that their box is left blank.
    EXPECT_TRUE(AnyBut(*Form1, {360, 8, 177, 167}, forms::kWhite));
    EXPECT_TRUE(All(*Form1, {360, 175, 177, 24}, forms::kWhite));
    // Below Panel1 one row of the window's own button-face colour shows.
    EXPECT_TRUE(All(*Form1, {0, 377, 545, 1}, forms::kButtonFace));
  });
  WaitForStartLink();
  driver_.Then([this] {
    Save(*Form1, "title_2500ms");
    EXPECT_TRUE(Any(*Form1, Form1->Label1->BoundsInClient(), forms::kGreen));
    EXPECT_TRUE(Any(*Form1, Form1->Label2->BoundsInClient(), forms::kRed));
    EXPECT_TRUE(Any(*Form1, Form1->Label5->BoundsInClient(), forms::kBlue));
    EXPECT_TRUE(Any(*Form1, Form1->Panel2->BoundsInClient(), forms::kBlack));  // the purpose text
    EXPECT_TRUE(AnyBut(*Form1, {24, 80, 85, 113}, forms::kWhite));             // the scales
  });
  Run();
}

TEST_F(Render, InstructionsAndQuestionScreens) {
  Start();
  WaitForStartLink();
  ClickStartLink();
  driver_.Then([this] {
    Save(*Form3, "instructions_before");
    // The left strip's rule: the shadow line at x 119, clear of both floral pictures, which
    // are drawn 115 wide.
    EXPECT_TRUE(All(*Form3, {119, 2, 1, 445}, forms::kButtonShadow));
    EXPECT_TRUE(All(*Form3, {115, 2, 4, 445}, forms::kWhite));
    EXPECT_TRUE(AnyBut(*Form3, {0, 2, 115, 445}, forms::kWhite));
    EXPECT_TRUE(Any(*Form3, Form3->Label3->BoundsInClient(), forms::kWindowText));
    EXPECT_TRUE(Any(*Form3, {184, 240, 425, 20}, forms::kBlue));  // "Твой результат:"
    // No result yet: the caption's box is blank.
    EXPECT_TRUE(All(*Form3, Form3->Panel2->BoundsInClient(), forms::kWhite));
  });
  ClickStartButton();
  driver_.Then([this] {
    Save(*Form4, "question");
    EXPECT_TRUE(Any(*Form4, Form4->Label1->BoundsInClient(), forms::kBlue));
    EXPECT_TRUE(Any(*Form4, Form4->Label2->BoundsInClient(), forms::kBlack));
    EXPECT_TRUE(Any(*Form4, {96, 208, 417, 20}, forms::kRed));  // "Варианты ответов:"
    EXPECT_TRUE(Any(*Form4, Form4->StaticText1->BoundsInClient(), forms::kBlue));
    // The spectacled owl is drawn 65 x 65 in its 73 x 65 box.
    EXPECT_TRUE(AnyBut(*Form4, {352, 368, 65, 65}, forms::kWhite));
    EXPECT_TRUE(All(*Form4, {417, 368, 8, 65}, forms::kWhite));
  });
  for (int i = 0; i < engine::kQuestionCount; ++i) {
    driver_.Then([this] { AnswerNow(CorrectOption()); });
  }
  driver_.Advance(20 * ScrollingCaption::kInterval);  // the result scrolls up into view
  driver_.Then([this] {
    Save(*Form3, "instructions_after");
    EXPECT_TRUE(Any(*Form3, Form3->Panel2->BoundsInClient(), forms::kBlue));
  });
  Run();
}

}  // namespace
