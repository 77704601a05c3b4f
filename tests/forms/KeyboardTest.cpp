// The keyboard within a form: the tab chain, radio groups as one stop, activation by key and
// its guards, the menu bar by F10, and the focus cue that shows only after a key.
//
// Sections: a form with every kind of stop; the fixture; moving the focus; activation and the menu
// bar; focus cues, and forms that take no keys.

#include <gtest/gtest.h>

#include <vector>

#include "tests/forms/Harness.h"

namespace {

using forms::Key;
using forms::Kind;

// ---- A form with every kind of stop

// Two radio groups (one in a panel), a button, a link that starts hidden, a menu.
class Keys : public forms::Form {
 public:
  int button_clicks = 0;
  int link_clicks = 0;
  int menu_clicks = 0;
  forms::StaticText* button = nullptr;
  forms::Label* link = nullptr;
  forms::RadioButton* a1 = nullptr;
  forms::RadioButton* a2 = nullptr;
  forms::RadioButton* a3 = nullptr;
  forms::RadioButton* b1 = nullptr;
  forms::RadioButton* b2 = nullptr;
  void ButtonClick(forms::Control&) { ++button_clicks; }
  void LinkClick(forms::Control&) { ++link_clicks; }
  void MenuClick(forms::MenuItem&) { ++menu_clicks; }
  static const forms::FormSpec<Keys> kForm;
  static const forms::Node<Keys> kLayout[];
};
inline constexpr forms::FormSpec<Keys> Keys::kForm = {
    .client_size = {300, 200},
    .color = forms::kWhite,
    .menu = {.name = "Exit", .caption = "Exit", .on_click = &Keys::MenuClick}};
inline constexpr forms::Node<Keys> Keys::kLayout[] = {
    {.kind = Kind::Label, .name = "Plain", .bounds = {0, 0, 50, 16}, .text = "no stop"},
    {.kind = Kind::RadioButton,
     .name = "a1",
     .bounds = {8, 20, 120, 20},
     .text = "one",
     .tab_stop = true,
     .bind = forms::Bind<&Keys::a1>},
    {.kind = Kind::RadioButton,
     .name = "a2",
     .bounds = {8, 40, 120, 20},
     .text = "two",
     .tab_stop = true,
     .bind = forms::Bind<&Keys::a2>},
    {.kind = Kind::RadioButton,
     .name = "a3",
     .bounds = {8, 60, 120, 20},
     .text = "three",
     .tab_stop = true,
     .bind = forms::Bind<&Keys::a3>},
    {.kind = Kind::StaticText,
     .name = "button",
     .bounds = {8, 100, 60, 24},
     .text = "OK",
     .alignment = forms::Alignment::Center,
     .bevel_outer = forms::BevelCut::Raised,
     .bevel_inner = forms::BevelCut::Lowered,
     .border = true,
     .tab_stop = true,
     .on_click = &Keys::ButtonClick,
     .bind = forms::Bind<&Keys::button>},
    {.kind = Kind::Panel, .name = "Panel", .bounds = {150, 0, 150, 150}},
    {.kind = Kind::RadioButton,
     .name = "b1",
     .parent = "Panel",
     .bounds = {8, 20, 130, 20},
     .text = "b one",
     .tab_stop = true,
     .bind = forms::Bind<&Keys::b1>},
    {.kind = Kind::RadioButton,
     .name = "b2",
     .parent = "Panel",
     .bounds = {8, 40, 130, 20},
     .text = "b two",
     .checked = true,
     .tab_stop = true,
     .bind = forms::Bind<&Keys::b2>},
    {.kind = Kind::Label,
     .name = "link",
     .bounds = {8, 160, 60, 20},
     .text = "Start",
     .auto_size = true,
     .visible = false,
     .tab_stop = true,
     .on_click = &Keys::LinkClick,
     .bind = forms::Bind<&Keys::link>},
};

// ---- The fixture

struct KeyboardTest : ::testing::Test {
  KeyboardTest() {
    form = forms::Create<Keys>(h.app);
    form->Show();
  }
  forms::Control* Focused() const { return h.driver.FocusedControl(*form); }
  void Press(Key key, unsigned modifiers = 0) {
    h.driver.Key(*form, key, modifiers);
    h.driver.RunScript();
  }
  bool AnyChecked() const {
    return form->a1->Checked() || form->a2->Checked() || form->a3->Checked();
  }
  std::vector<forms::Color> PixelsOf(const forms::Control& control) const {
    std::vector<forms::Color> pixels;
    const forms::Rect r = control.BoundsInClient();
    for (int y = r.y; y < r.Bottom(); ++y) {
      for (int x = r.x; x < r.Right(); ++x) {
        pixels.push_back(h.driver.Pixel(*form, {x, y}));
      }
    }
    return pixels;
  }
  forms_test::Harness h;
  Keys* form = nullptr;
};

// ---- Moving the focus

TEST_F(KeyboardTest, TabWalksTheStopsInLayoutOrderAndWraps) {
  h.driver.RunScript();
  // Shown: the first stop, the first of an unchecked group, takes the focus; nothing checked.
  EXPECT_EQ(Focused(), form->a1);
  Press(Key::Tab);
  EXPECT_EQ(Focused(), form->button);
  Press(Key::Tab);
  EXPECT_EQ(Focused(), form->b2);  // a group's stop is its checked form->button
  Press(Key::Tab);
  EXPECT_EQ(Focused(), form->a1);  // wrapped; the hidden link is no stop
  Press(Key::Tab, forms::kShiftKey);
  EXPECT_EQ(Focused(), form->b2);
  Press(Key::Tab, forms::kShiftKey);
  EXPECT_EQ(Focused(), form->button);
  Press(Key::Tab, forms::kShiftKey);
  EXPECT_EQ(Focused(), form->a1);
  EXPECT_FALSE(AnyChecked());  // tabbing through a group checks nothing
  EXPECT_EQ(form->button_clicks, 0);

  // A link that comes into view joins the chain at its place in the layout.
  form->link->Show();
  Press(Key::Tab, forms::kShiftKey);
  EXPECT_EQ(Focused(), form->link);
}

TEST_F(KeyboardTest, ArrowsMoveWithinTheGroupAndCheckWithWrap) {
  h.driver.RunScript();
  Press(Key::Down);
  EXPECT_EQ(Focused(), form->a2);
  EXPECT_TRUE(form->a2->Checked());
  Press(Key::Right);
  EXPECT_EQ(Focused(), form->a3);
  EXPECT_TRUE(form->a3->Checked());
  EXPECT_FALSE(form->a2->Checked());
  Press(Key::Down);
  EXPECT_EQ(Focused(), form->a1);  // wraps
  Press(Key::Up);
  Press(Key::Left);
  EXPECT_EQ(Focused(), form->a2);
  EXPECT_TRUE(form->a2->Checked());
  EXPECT_FALSE(form->b2->Checked() && form->a2->Parent() == form->b2->Parent());
  EXPECT_TRUE(form->b2->Checked());  // the other group is untouched
  // Tab leaves the group and comes back to its checked form->button.
  Press(Key::Tab);
  Press(Key::Tab, forms::kShiftKey);
  EXPECT_EQ(Focused(), form->a2);
  // On a form->button the arrows do nothing.
  Press(Key::Tab);
  Press(Key::Down);
  EXPECT_EQ(Focused(), form->button);
  // A mouse click on a radio form->button takes the focus there.
  h.driver.Click(*form, {20, 65});
  h.driver.RunScript();
  EXPECT_EQ(Focused(), form->a3);
  EXPECT_TRUE(form->a3->Checked());
}

// ---- Activation and the menu bar

TEST_F(KeyboardTest, SpaceAndReturnActivateOnceEach) {
  h.driver.RunScript();
  Press(Key::Return);  // Return presses buttons and links, never checks a radio form->button
  EXPECT_FALSE(AnyChecked());
  Press(Key::Space);
  EXPECT_TRUE(form->a1->Checked());
  Press(Key::Tab);
  Press(Key::Return);
  EXPECT_EQ(form->button_clicks, 1);
  // Again at once: a double press counts once, as a double click does; a third starts over.
  Press(Key::Space);
  EXPECT_EQ(form->button_clicks, 1);
  Press(Key::Space);
  EXPECT_EQ(form->button_clicks, 2);
  h.driver.Advance(forms::kDoubleClickMs);
  // A held key activates once: its repeats do nothing.
  h.driver.Then([this] {
    h.driver.KeyNow(*form, {.key = Key::Return});
    h.driver.KeyNow(*form, {.key = Key::Return, .repeat = true});
    h.driver.KeyNow(*form, {.key = Key::Return, .repeat = true});
  });
  h.driver.RunScript();
  EXPECT_EQ(form->button_clicks, 3);
  // Keys with Control or Alt are not ours.
  h.driver.Advance(forms::kDoubleClickMs);
  Press(Key::Return, forms::kControlKey);
  Press(Key::Tab, forms::kAltKey);
  EXPECT_EQ(form->button_clicks, 3);
  EXPECT_EQ(Focused(), form->button);
}

TEST_F(KeyboardTest, F10TakesTheMenuBarWhereReturnRunsTheItemAndEscapeLeaves) {
  h.driver.RunScript();
  Press(Key::F10);
  EXPECT_TRUE(form->Focus().MenuSelected());
  Press(Key::Tab);  // nothing but Return, Space, Escape and F10 in the bar
  EXPECT_TRUE(form->Focus().MenuSelected());
  Press(Key::Escape);
  EXPECT_FALSE(form->Focus().MenuSelected());
  EXPECT_EQ(form->menu_clicks, 0);
  Press(Key::Escape);  // outside the bar Escape does nothing
  EXPECT_EQ(Focused(), form->a1);
  Press(Key::F10);
  Press(Key::Return);
  EXPECT_EQ(form->menu_clicks, 1);
  EXPECT_FALSE(form->Focus().MenuSelected());
  EXPECT_EQ(Focused(), form->a1);
}

// ---- Focus cues, and forms that take no keys

TEST_F(KeyboardTest, TheFocusCueShowsOnlyAfterAKey) {
  h.driver.RunScript();
  const auto radio_plain = PixelsOf(*form->a1);
  const auto button_plain = PixelsOf(*form->button);
  // The mouse alone never shows a cue, wherever the focus goes.
  h.driver.Click(*form, {20, 30});
  h.driver.RunScript();
  EXPECT_EQ(Focused(), form->a1);
  form->a1->SetChecked(false);
  h.driver.RunScript();
  EXPECT_EQ(PixelsOf(*form->a1), radio_plain);
  // Any key shows it on the focused control, and only there.
  Press(Key::Other);
  EXPECT_NE(PixelsOf(*form->a1), radio_plain);
  EXPECT_EQ(PixelsOf(*form->button), button_plain);
  Press(Key::Tab);
  EXPECT_EQ(PixelsOf(*form->a1), radio_plain);
  EXPECT_NE(PixelsOf(*form->button), button_plain);
  // The dots are the text's colour, on alternate pixels, inside the frame.
  const forms::Rect r = form->button->BoundsInClient();
  int dots = 0;
  for (int y = r.y + 3; y < r.Bottom() - 3; ++y) {
    for (int x = r.x + 3; x < r.Right() - 3; ++x) {
      const bool dot = h.driver.Pixel(*form, {x, y}) == forms::kWindowText;
      const bool next = h.driver.Pixel(*form, {x + 1, y}) == forms::kWindowText;
      dots += dot && !next && h.driver.Pixel(*form, {x + 2, y}) == forms::kWindowText ? 1 : 0;
    }
  }
  EXPECT_GT(dots, 10);
  EXPECT_TRUE(h.driver.SavePng(*form, FORMS_TEST_OUTPUT_DIR "/focus_cue.png"));
  // In the menu bar the cue leaves the control.
  Press(Key::F10);
  EXPECT_EQ(PixelsOf(*form->button), button_plain);
  Press(Key::Escape);
  EXPECT_NE(PixelsOf(*form->button), button_plain);
}

TEST_F(KeyboardTest, HiddenAndDisabledFormsTakeNoKeys) {
  h.driver.RunScript();
  Press(Key::Tab);
  ASSERT_EQ(Focused(), form->button);
  // Under a modal form the keys the form's window still gets do nothing.
  Keys* modal = forms::Create<Keys>(h.app);
  h.driver.Then([&] { modal->ShowModal(); });
  h.driver.Then([&] {
    h.driver.KeyNow(*form, Key::Return);
    h.driver.KeyNow(*form, Key::F10);
    h.driver.KeyNow(*modal, Key::Tab);
  });
  h.driver.Then([&] {
    EXPECT_FALSE(form->Focus().MenuSelected());
    modal->Close();
  });
  h.driver.RunScript();
  EXPECT_EQ(form->button_clicks, 0);
  EXPECT_EQ(h.driver.FocusedControl(*modal), modal->button);
  // After the modal form the focus is where it was; a hidden form drops keys.
  EXPECT_EQ(Focused(), form->button);
  form->Hide();
  h.driver.KeyNow(*form, Key::Return);
  h.driver.RunScript();
  EXPECT_EQ(form->button_clicks, 0);
}

}  // namespace
