// Hit-testing, cursors, hints and clicks as the pointer sees them.
//
// Sections: the pointer over a layout; the menu bar.

#include <gtest/gtest.h>

#include "tests/forms/Harness.h"

namespace {

using forms::Kind;

// ---- The pointer over a layout

// Mirrors the title screen's start link: a hand-cursor label with a hint over a hidden
// label, and a second hand label 16 px lower whose upper half lies under the first.
class Pointer : public forms::Form {
 public:
  int link_clicks = 0;
  int panel_clicks = 0;
  forms::Label* link = nullptr;
  void LinkClick(forms::Control&) { ++link_clicks; }
  void PanelClick(forms::Control&) { ++panel_clicks; }
  static const forms::FormSpec<Pointer> kForm;
  static const forms::Node<Pointer> kLayout[];
};
inline constexpr forms::FormSpec<Pointer> Pointer::kForm = {.client_size = {300, 200}};
inline constexpr forms::Node<Pointer> Pointer::kLayout[] = {
    {.kind = Kind::Label,
     .name = "Hidden",
     .bounds = {0, 0, 100, 100},
     .visible = false,
     .cursor = forms::Cursor::Hand},
    {.kind = Kind::Label,
     .name = "Below",
     .bounds = {20, 36, 77, 24},
     .cursor = forms::Cursor::Hand},
    {.kind = Kind::Label,
     .name = "link",
     .bounds = {20, 20, 77, 24},
     .text = "Start",
     .cursor = forms::Cursor::Hand,
     .hint = "Begin here",
     .on_click = &Pointer::LinkClick,
     .bind = forms::Bind<&Pointer::link>},
    {.kind = Kind::Panel,
     .name = "Panel",
     .bounds = {150, 0, 150, 200},
     .hint = "A panel",
     .on_click = &Pointer::PanelClick},
    {.kind = Kind::Label, .name = "OnPanel", .parent = "Panel", .bounds = {0, 0, 150, 20}},
    {.kind = Kind::RadioButton,
     .name = "R1",
     .parent = "Panel",
     .bounds = {8, 40, 130, 20},
     .checked = true},
    {.kind = Kind::RadioButton, .name = "R2", .parent = "Panel", .bounds = {8, 70, 130, 20}},
    {.kind = Kind::RadioButton, .name = "R3", .parent = "Panel", .bounds = {8, 100, 130, 20}},
    {.kind = Kind::Label, .name = "BehindR3", .parent = "Panel", .bounds = {0, 96, 150, 28}},
};

struct PointerTest : ::testing::Test {
  PointerTest() {
    form = forms::Create<Pointer>(h.app);
    form->Show();
  }
  std::string NameAt(forms::Point p) {
    const forms::Control* c = form->ControlAt(p);
    return std::string(c ? c->Name() : "");
  }
  forms_test::Harness h;
  Pointer* form = nullptr;
};

TEST_F(PointerTest, HitTestingPicksTheTopMostShowingControl) {
  const struct {
    forms::Point at;
    const char* name = nullptr;
  } cases[] = {
      {{5, 5}, ""},             // only the hidden label is there
      {{30, 40}, "link"},       // the later of two overlapping labels
      {{30, 50}, "Below"},      // the strip of the lower label that the link leaves free
      {{160, 10}, "OnPanel"},   // a child of the panel
      {{160, 150}, "Panel"},    // the panel itself
      {{170, 75}, "R2"},        // a windowed child
      {{170, 105}, "R3"},       // a windowed control above a graphic one declared after it
      {{152, 98}, "BehindR3"},  // the graphic one where the windowed one leaves it free
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameAt(c.at), c.name) << "at " << c.at.x << ", " << c.at.y;
  }
  form->link->Hide();
  EXPECT_EQ(NameAt({30, 40}), "Below");
}

TEST_F(PointerTest, CursorFollowsTheControlUnderThePointer) {
  h.driver.MoveTo(*form, {30, 50});
  h.driver.Then([&] { EXPECT_EQ(h.driver.CursorOver(*form), forms::Cursor::Hand); });
  h.driver.MoveTo(*form, {120, 150});
  h.driver.Then([&] { EXPECT_EQ(h.driver.CursorOver(*form), forms::Cursor::Arrow); });
  h.driver.RunScript();
}

TEST_F(PointerTest, HintShowsAfterTheRestDelayAndGoesWhenThePointerMovesOff) {
  h.driver.MoveTo(*form, {30, 30});
  h.driver.Advance(forms::Application::kHintDelay - 1);
  h.driver.Then([&] { EXPECT_EQ(h.driver.HintShown(), ""); });
  h.driver.Advance(1);
  h.driver.Then([&] {
    EXPECT_EQ(h.driver.HintShown(), "Begin here");
    // A popup 16 px below the pointer, relative to the form's window.
    const forms::HeadlessWindow* popup = h.display.Windows().back();
    EXPECT_EQ(popup->Spec().kind, forms::WindowKind::Popup);
    EXPECT_EQ(popup->Spec().position, (forms::Point{30, 30 + forms::Application::kHintOffset}));
  });
  h.driver.MoveTo(*form, {30, 50});  // onto a control with no hint
  h.driver.Then([&] { EXPECT_EQ(h.driver.HintShown(), ""); });
  h.driver.Advance(2000);
  h.driver.Then([&] { EXPECT_EQ(h.driver.HintShown(), ""); });
  h.driver.RunScript();
  EXPECT_EQ(h.driver.LastHint(), "Begin here");
  EXPECT_EQ(h.display.Windows().size(), 1u);  // the popup is gone
}

TEST_F(PointerTest, HintComesFromTheNearestAncestorAndAClickHidesIt) {
  h.driver.MoveTo(*form, {170, 75});  // a radio button on the panel that has the hint
  h.driver.Advance(600);
  h.driver.Then([&] { EXPECT_EQ(h.driver.HintShown(), "A panel"); });
  h.driver.Click(*form, {170, 75});
  h.driver.Advance(2000);  // still resting on the same control: no new popup
  h.driver.Then([&] { EXPECT_EQ(h.driver.HintShown(), ""); });
  h.driver.RunScript();
}

TEST_F(PointerTest, AClickIsAPressAndAReleaseOnTheSameControl) {
  h.driver.Click(*form, {30, 30});
  h.driver.Click(*form, {30, 50});  // the hand strip below the link has no handler
  h.driver.Then([&] {
    auto& window = *dynamic_cast<forms::HeadlessWindow*>(form->Window());
    window.Client().OnButton({30, 30}, true);  // pressed on the link, released on the panel
    window.Client().OnButton({200, 150}, false);
  });
  h.driver.RunScript();
  EXPECT_EQ(form->link_clicks, 1);
  EXPECT_EQ(form->panel_clicks, 0);
}

// The second press of a double click (sooner than kDoubleClickMs, within kDoubleClickSlop)
// clicks nothing; a third press is a first one again. Rows: delay before the second click,
// its offset from the first, and the clicks counted.
TEST_F(PointerTest, TheSecondPressOfADoubleClickClicksNothing) {
  struct Case {
    forms::Millis delay;
    int dx;
    int clicks;
  };
  const Case cases[] = {
      {0, 0, 1},
      {forms::kDoubleClickMs - 1, forms::kDoubleClickSlop, 1},
      {forms::kDoubleClickMs, 0, 2},
      {0, forms::kDoubleClickSlop + 1, 2},
  };
  for (const Case& c : cases) {
    form->link_clicks = 0;
    h.driver.Advance(1000);  // well apart from the case before
    h.driver.Click(*form, {30, 30});
    h.driver.Advance(c.delay);
    h.driver.Click(*form, {30 + c.dx, 30});
    h.driver.Then([&] { EXPECT_EQ(form->link_clicks, c.clicks) << c.delay << " ms, " << c.dx; });
    h.driver.RunScript();
  }
  // Three presses in a row: the third starts a new double click, so it clicks.
  form->link_clicks = 0;
  h.driver.Advance(1000);
  for (int i = 0; i < 3; ++i) {
    h.driver.Click(*form, {30, 30});
  }
  h.driver.RunScript();
  EXPECT_EQ(form->link_clicks, 2);
}

// The one rule for mouse presses and key activations alike.
TEST(DoubleClickFilter, ASecondPressOnTheSameTargetSoonAndCloseCountsNothing) {
  const int a = 0;
  const int b = 0;
  const struct {
    forms::Millis after;
    const void* target;
    forms::Point where;
    bool second;
  } cases[] = {
      {0, &a, {10, 10}, false},   // a first press
      {499, &a, {12, 8}, true},   // soon and within the slop: the second of a double click
      {100, &a, {12, 8}, false},  // a third starts over
      {100, &b, {12, 8}, false},  // another target
      {500, &b, {12, 8}, false},  // too late
      {100, &b, {15, 8}, false},  // too far
      {100, &b, {15, 8}, true},   // this one again, soon and at the same place
  };
  forms::DoubleClickFilter filter;
  forms::Millis now = 1000;
  for (const auto& c : cases) {
    now += c.after;
    EXPECT_EQ(filter.Second(now, c.target, c.where), c.second)
        << "after " << c.after << " ms at " << c.where.x << ", " << c.where.y;
  }
  filter.Second(now, &a);
  filter.Forget();  // a hidden form forgets its last press
  EXPECT_FALSE(filter.Second(now + 10, &a));
}

TEST_F(PointerTest, RadioButtonsOfOneParentFormAGroup) {
  h.driver.Click(*form, {170, 105});
  h.driver.RunScript();
  EXPECT_EQ(NameAt({170, 105}), "R3");
  EXPECT_FALSE(form->Find<forms::RadioButton>("R1")->Checked());
  EXPECT_FALSE(form->Find<forms::RadioButton>("R2")->Checked());
  EXPECT_TRUE(form->Find<forms::RadioButton>("R3")->Checked());
  form->Find<forms::RadioButton>("R2")->SetChecked(true);
  EXPECT_FALSE(form->Find<forms::RadioButton>("R3")->Checked());
  form->Find<forms::RadioButton>("R2")->SetChecked(false);  // none checked is allowed
  EXPECT_FALSE(form->Find<forms::RadioButton>("R2")->Checked());
}

}  // namespace

// ---- The menu bar

class WithMenu : public forms::Form {
 public:
  int menu_clicks = 0;
  int label_clicks = 0;
  void MenuClick(forms::MenuItem&) { ++menu_clicks; }
  void LabelClick(forms::Control&) { ++label_clicks; }
  static const forms::FormSpec<WithMenu> kForm;
  static const forms::Node<WithMenu> kLayout[];
};
inline constexpr forms::FormSpec<WithMenu> WithMenu::kForm = {
    .client_size = {200, 100},
    .menu = {.name = "N2", .caption = "Exit", .on_click = &WithMenu::MenuClick}};
inline constexpr forms::Node<WithMenu> WithMenu::kLayout[] = {
    {.kind = Kind::Label,
     .name = "Label1",
     .bounds = {0, 0, 200, 10},
     .on_click = &WithMenu::LabelClick},
};

TEST(Menu, TheItemClicksAndTheClientAreaLiesBelowTheBar) {
  forms_test::Harness h;
  auto* form = forms::Create<WithMenu>(h.app);
  form->Show();
  h.driver.ClickMenu(*form);
  h.driver.Click(*form, {5, 2});  // client coordinates: the label, just below the bar
  h.driver.Then([&] {
    auto& window = *dynamic_cast<forms::HeadlessWindow*>(form->Window());
    window.Client().OnButton({5, 5}, true);  // pressed on the item, released off it
    window.Client().OnButton({150, 5}, false);
  });
  h.driver.RunScript();
  EXPECT_EQ(form->menu_clicks, 1);
  EXPECT_EQ(form->label_clicks, 1);
  EXPECT_EQ(h.driver.Pixel(*form, {150, -5}), forms::kButtonFace);  // the bar
}
