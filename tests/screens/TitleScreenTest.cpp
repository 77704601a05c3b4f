// The title screen: the fade-in tick by tick, the start link, the pointer over it and the
// strip below it, and closing the window.

#include <gtest/gtest.h>

#include <string>

#include "forms/gfx/Colors.h"
#include "screens/ScreenGeometry.h"
#include "tests/screens/ProgramFixture.h"

namespace {

using TitleScreen = ProgramFixture;

// Whether any pixel of the control's box on screen has exactly `color`.
bool Shows(const forms::Driver& driver, const forms::Form& form, const forms::Control& control,
           forms::Color color) {
  const forms::Rect box = control.BoundsInClient();
  for (int y = box.y; y < box.Bottom(); ++y) {
    for (int x = box.x; x < box.Right(); ++x) {
      if (driver.Pixel(form, {x, y}) == color) {
        return true;
      }
    }
  }
  return false;
}

bool LateItemsShown() {
  return Form1->Label2->Visible() && Form1->Image3->Visible() && Form1->Image4->Visible() &&
         Form1->Label4->Visible() && Form1->Label5->Visible();
}
bool LateItemsHidden() {
  return !Form1->Label2->Visible() && !Form1->Image3->Visible() && !Form1->Image4->Visible() &&
         !Form1->Label4->Visible() && !Form1->Label5->Visible();
}

TEST_F(TitleScreen, FadesInOverFiveTicksThenStops) {
  struct Step {
    forms::Millis at;
    int color_step;
    forms::Color title;
    bool late_items_shown;
  };
  const Step steps[] = {
      {0, 0, forms::kWhite, false},          {499, 0, forms::kWhite, false},
      {500, 1, forms::kAppWorkspace, false}, {1000, 2, {192, 220, 192}, false},
      {1500, 3, forms::kGreen, false},       {2000, 4, forms::kGreen, false},
      {2499, 4, forms::kGreen, false},       {2500, 5, forms::kGreen, true},
      {10000, 5, forms::kGreen, true},  // no sixth tick
  };
  Start();
  forms::Millis now = 0;
  for (const Step& step : steps) {
    driver_.Advance(step.at - now);
    now = step.at;
    driver_.Then([this, step] {
      SCOPED_TRACE("at " + std::to_string(step.at) + " ms");
      EXPECT_EQ(ColorStep, step.color_step);
      EXPECT_EQ(Form1->Label1->GetFont().color, step.title);
      // White on white at first: the title is there but cannot be seen.
      if (step.title != forms::kWhite) {
        EXPECT_TRUE(Shows(driver_, *Form1, *Form1->Label1, step.title));
      }
      EXPECT_EQ(step.late_items_shown ? LateItemsShown() : LateItemsHidden(), true);
      EXPECT_EQ(Form1->Timer1->Enabled(), !step.late_items_shown);
    });
  }
  Run();
}

TEST(TitleScreenTiming, FadeInCountsFromCreationHoweverLateTheLoopStarts) {
  forms::HeadlessDisplay display;
  forms::Application app(display);
  forms::Driver driver(display, app);
  display.GetClock().Advance(5000);  // the timer was made long ago; creation restarts it
  forms::Create<TForm1>(app, &Form1);
  display.GetClock().Advance(300);  // building the other screens takes a while
  Form1->Show();
  driver.Advance(199);
  driver.Then([] { EXPECT_EQ(ColorStep, 0); });
  driver.Advance(1);
  driver.Then([] { EXPECT_EQ(ColorStep, 1); });
  driver.RunScript();
  Form1 = nullptr;
}

// The start link, and the label under it that reaches 16 rows further down: a strip below the
// link that shows nothing but takes the hand cursor.
constexpr forms::Rect kLink = screens::InClient<TForm1>("Label5");
constexpr forms::Rect kUnderLink = screens::InClient<TForm1>("Label4");

TEST_F(TitleScreen, StartLinkAppearsWithTheFadeInAndLeadsToTheInstructions) {
  const forms::Point link = screens::Centre(kLink);
  Start();
  // Hidden during the fade-in: a click there does nothing.
  driver_.Advance(2000);
  driver_.Click(*Form1, link);
  driver_.Then([this, link] {
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(driver_.ControlAt(*Form1, link), Form1->Bevel1);
    EXPECT_EQ(driver_.CursorOver(*Form1), forms::Cursor::Arrow);
  });
  driver_.Advance(500);
  ClickStartLink();
  driver_.Then([this] {
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(driver_.FocusedForm(), Form3);
    EXPECT_EQ(driver_.VisibleForms(), std::vector<forms::Form*>{Form3});
  });
  // The hidden title screen keeps scrolling its purpose text, and never comes back.
  driver_.Then([] { EXPECT_EQ(Form1->Label3->Top(), 148 - 5 * 20); });
  driver_.Advance(60000);
  driver_.Then([] { EXPECT_FALSE(Form1->Visible()); });
  Run();
}

TEST_F(TitleScreen, PointerOverTheStartLinkAndTheStripBelowIt) {
  const forms::Point link = screens::Centre(kLink);
  const int strip_left = kUnderLink.x;
  const int strip_right = kUnderLink.x + kUnderLink.width - 1;
  const int strip_top = kLink.y + kLink.height;
  const int strip_bottom = kUnderLink.y + kUnderLink.height - 1;
  const int strip_middle = (strip_top + strip_bottom) / 2;
  Start();
  WaitForStartLink();
  driver_.MoveTo(*Form1, link);
  driver_.Advance(forms::Application::kHintDelay);
  driver_.Then([this, link] {
    EXPECT_EQ(driver_.ControlAt(*Form1, link), Form1->Label5);
    EXPECT_EQ(driver_.CursorOver(*Form1), forms::Cursor::Hand);
    EXPECT_EQ(driver_.HintShown(), "Начать работу с программой");
  });
  for (const forms::Point at :
       {forms::Point{strip_left, strip_top}, forms::Point{strip_right, strip_bottom}}) {
    driver_.MoveTo(*Form1, at);
    driver_.Then([this, at] {
      EXPECT_EQ(driver_.ControlAt(*Form1, at), Form1->Label4);
      EXPECT_EQ(driver_.CursorOver(*Form1), forms::Cursor::Hand);
    });
  }
  driver_.MoveTo(*Form1, {link.x, strip_bottom + 1});
  driver_.Then([this] { EXPECT_EQ(driver_.CursorOver(*Form1), forms::Cursor::Arrow); });
  // A click on the strip does nothing, and the strip itself is never seen.
  driver_.Click(*Form1, {link.x, strip_middle});
  driver_.Then([=, this] {
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Form3->Visible());
    for (int x = strip_left; x <= strip_right; ++x) {
      EXPECT_EQ(driver_.Pixel(*Form1, {x, strip_middle}), forms::kWhite) << "x " << x;
    }
  });
  Run();
}

TEST_F(TitleScreen, ClosingItEndsTheProgramDuringTheFadeInOrAfterIt) {
  for (const forms::Millis at : {1000, 3000}) {
    SCOPED_TRACE("closed at " + std::to_string(at) + " ms");
    forms::HeadlessDisplay display;
    Program program(display);
    forms::Application& app = program.App();
    forms::Driver driver(display, app);
    driver.Advance(at);
    driver.RequestClose(*Form1);
    driver.Run();  // returns once the end is requested; every screen is released
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(app.Forms().empty());
    EXPECT_EQ(display.Windows().size(), 0U);
  }
}

}  // namespace
