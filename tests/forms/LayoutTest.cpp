// Layout tables: the generic check, binding, and how properties apply at creation.

#include <gtest/gtest.h>

#include <string>

#include "forms/gfx/Canvas.h"
#include "forms/gfx/Style.h"
#include "tests/forms/Harness.h"

namespace {

using forms::Kind;

// Checks layout tables in two stages: a table is searched for its first mistake, at run time and
// while compiling, and a table is then turned into a live form by Create. The small form here
// supplies bindable members and handlers for the checking half; a second one, Props, supplies
// controls for the creation half. The later tests compare boxes with sizes measured through the
// harness's own fonts, so they do not depend on fixed text widths. A grown box has to come out the
// same whether it is read straight after creation or only after further changes.
class Any : public forms::Form {
 public:
  // Binding compares a node's name with the member's spelling, so renaming a member here breaks
  // the binding rows below. The declared type counts too: a Label member refuses a Panel node,
  // while a member of the base type Control takes an Image but not a Timer.
  forms::Label* label = nullptr;
  forms::Control* control = nullptr;
  forms::Timer* timer = nullptr;
  // The rows use only the addresses of these handlers, to fill .on_click and .on_timer on kinds
  // that do not take them.
  void Click(forms::Control&) {}
  void Tick(forms::Timer&) {}
  static const forms::Node<Any> kLayout[];
};
// Defined constexpr although the class declares it merely const, so that the static_assert further
// down can read the table while compiling.
inline constexpr forms::Node<Any> Any::kLayout[] = {{.kind = Kind::Label, .name = "L"}};

using Nodes = std::vector<forms::Node<Any>>;

// A row that expects a problem holds a single mistake, so its expected text does not depend on the
// order in which the checks run. Keep that when adding rows.
TEST(CheckLayout, NamesTheFirstProblemOfATable) {
  const struct {
    Nodes nodes;
    const char* problem;  // "" for none
  } cases[] = {
      {{{.kind = Kind::Panel, .name = "P"}, {.kind = Kind::Label, .name = "L", .parent = "P"}}, ""},
      {{{.kind = Kind::Label, .name = ""}}, "empty name"},
      {{{.kind = Kind::Label, .name = "A"}, {.kind = Kind::Panel, .name = "A"}}, "duplicate name"},
      {{{.kind = Kind::Menu, .name = "M"}}, "not a layout kind"},
      {{{.kind = Kind::Label, .name = "L", .parent = "P"}, {.kind = Kind::Panel, .name = "P"}},
       "parent missing or declared later"},
      {{{.kind = Kind::Label, .name = "A"}, {.kind = Kind::Label, .name = "B", .parent = "A"}},
       "parent is no container"},
      // Fields that belong to other kinds.
      {{{.kind = Kind::Panel, .name = "P"}, {.kind = Kind::Timer, .name = "T", .parent = "P"}},
       "its kind takes no .parent"},
      {{{.kind = Kind::Timer, .name = "T", .on_click = &Any::Click}},
       "its kind takes no .on_click"},
      {{{.kind = Kind::Label, .name = "L", .on_timer = &Any::Tick}}, "its kind takes no .on_timer"},
      {{{.kind = Kind::Label, .name = "L", .picture = "geese.jpg"}}, "its kind takes no .picture"},
      {{{.kind = Kind::Label, .name = "L", .checked = true}}, "its kind takes no .checked"},
      {{{.kind = Kind::Label, .name = "L", .interval = 500}}, "its kind takes no .interval"},
      {{{.kind = Kind::Image, .name = "I", .text = "words"}}, "its kind takes no .text"},
      {{{.kind = Kind::Panel, .name = "P", .max = 10}},
       "its kind takes no .min, .max, .step or .position"},
      {{{.kind = Kind::Bevel, .name = "B", .bevel_outer = forms::BevelCut::Raised}},
       "its kind takes no .bevel_outer"},
      {{{.kind = Kind::Image, .name = "I", .tab_stop = true}}, "its kind takes no .tab_stop"},
      {{{.kind = Kind::Timer, .name = "T", .tab_stop = true}}, "its kind takes no .tab_stop"},
      {{{.kind = Kind::Bevel, .name = "B", .bevel = forms::BevelCut::None}},
       "a bevel line is raised or lowered"},
      // Bindings.
      {{{.kind = Kind::Panel, .name = "label", .bind = forms::Bind<&Any::label>}},
       "bound member is of another kind"},
      {{{.kind = Kind::Label, .name = "Label1", .bind = forms::Bind<&Any::label>}},
       "bound member is named otherwise"},
      {{{.kind = Kind::Timer, .name = "control", .bind = forms::Bind<&Any::control>}},
       "bound member is of another kind"},
      {{{.kind = Kind::Image, .name = "control", .bind = forms::Bind<&Any::control>},
        {.kind = Kind::Timer, .name = "timer", .bind = forms::Bind<&Any::timer>}},
       ""},
  };
  for (const auto& c : cases) {
    const auto issue = forms::CheckLayout<Any>(c.nodes);
    // A table without an issue is read as "", so good and faulty tables share one assertion. The
    // string_view makes it compare characters, not pointers.
    EXPECT_EQ(issue ? issue->problem : "", std::string_view(c.problem)) << c.problem;
  }
}

// Every kind of the table is built as its own class, in its family.
TEST(ControlKinds, EachRowBuildsItsClassInItsFamily) {
  // A wrong answer in these static_asserts stops the build instead of failing the test.
  static_assert(forms::IsWindowedKind(Kind::Panel) && forms::IsContainerKind(Kind::Panel));
  static_assert(!forms::IsWindowedKind(Kind::Label) && !forms::IsContainerKind(Kind::Label));
  // A radio button is windowed like a panel yet takes no children, so being windowed does not
  // imply being a container.
  static_assert(forms::IsWindowedKind(Kind::RadioButton) &&
                !forms::IsContainerKind(Kind::RadioButton));
  static_assert(!forms::IsContainerKind(Kind::Timer) && !forms::IsControlKind(Kind::Menu));
  static_assert(forms::KindOf<forms::StaticText>() == Kind::StaticText);
  // Control is a base class and not a kind of its own, so KindOf must come back empty for it.
  static_assert(!forms::KindOf<forms::Control>());
  // The name is derived from the member pointer given as template argument; a bound node has to
  // carry this same name.
  EXPECT_EQ(forms::detail::MemberName<&Any::label>(), "label");
}

// The check works at compile time on a screen's table.
static_assert(!forms::CheckLayout(Any::kLayout));

// Shared by the frame's row and the expected values. Its blue differs from the red set by the
// tests, so a colour change that leaked into the layout would be noticed.
constexpr forms::Font kFrameFont{.height = 13, .bold = true, .color = forms::kBlue};

// The members are null until Create fills them through the .bind of their nodes, so a member added
// here also needs a bound node of the same name.
class Props : public forms::Form {
 public:
  forms::Label* fitted = nullptr;
  forms::Label* cramped_label = nullptr;
  forms::StaticText* cramped_button = nullptr;
  forms::Label* inherits = nullptr;
  forms::GroupBox* frame = nullptr;
  forms::Bevel* rule = nullptr;
  forms::Timer* timer = nullptr;
  static const forms::FormSpec<Props> kForm;
  static const forms::Node<Props> kLayout[];
};
// The menu bar is not part of the client size: the surface is expected to be 300 wide and 200 plus
// the bar's height tall.
inline constexpr forms::FormSpec<Props> Props::kForm = {
    .client_size = {300, 200}, .color = forms::kWhite, .menu = {.name = "N2", .caption = "Выход"}};
// Order matters twice: "frame" must precede "inherits", which names it as parent, and
// "cramped_label" must stay at index 1, where a later test reads its font. The two cramped rows
// share text and font, so one measured size serves both.
inline constexpr forms::Node<Props> Props::kLayout[] = {
    {.kind = Kind::Label,
     .name = "fitted",
     .bounds = {10, 10, 250, 24},
     .text = "Fits",
     .font = {.height = 19, .bold = true},
     .auto_size = true,
     .bind = forms::Bind<&Props::fitted>},
    {.kind = Kind::Label,  // its layout measured with narrower fonts than this system's
     .name = "cramped_label",
     .bounds = {10, 160, 20, 8},
     .text = "Начать !",
     .font = {.height = 19, .bold = true},
     .auto_size = true,
     .bind = forms::Bind<&Props::cramped_label>},
    {.kind = Kind::StaticText,
     .name = "cramped_button",
     .bounds = {100, 160, 20, 8},
     .text = "Начать !",
     .font = {.height = 19, .bold = true},
     .auto_size = true,
     .border = true,
     .bind = forms::Bind<&Props::cramped_button>},
    {.kind = Kind::GroupBox,
     .name = "frame",
     .bounds = {10, 50, 200, 100},
     .text = "Frame",
     .font = kFrameFont,
     .bind = forms::Bind<&Props::frame>},
    {.kind = Kind::Label,
     .name = "inherits",
     .parent = "frame",
     .bounds = {8, 20, 180, 40},
     .parent_font = true,
     .bind = forms::Bind<&Props::inherits>},
    {.kind = Kind::Bevel, .name = "rule", .bind = forms::Bind<&Props::rule>},
    {.kind = Kind::Timer,
     .name = "timer",
     .interval = 120,
     .enabled = false,
     .bind = forms::Bind<&Props::timer>},
};

TEST(Create, AppliesTheTableBindsMembersAndKeepsLayoutBounds) {
  forms_test::Harness h;
  auto* form = forms::Create<Props>(h.app);
  // Stops the test here if binding failed, before the lines below dereference the members.
  ASSERT_NE(form->fitted, nullptr);
  // Find matches both name and type: the right name with another type gives null, as the next
  // check shows.
  EXPECT_EQ(form->Find<forms::Label>("fitted"), form->fitted);
  EXPECT_EQ(form->Find<forms::Panel>("fitted"), nullptr);  // another type
  EXPECT_EQ(form->Find<forms::Timer>("timer"), form->timer);
  EXPECT_EQ(form->rule->Style(), forms::BevelCut::Lowered);  // a bevel line's default cut
  EXPECT_FALSE(form->timer->Enabled());
  EXPECT_EQ(form->timer->Interval(), 120);
  ASSERT_NE(form->Menu(), nullptr);
  EXPECT_EQ(form->Menu()->Caption(), "Выход");
  EXPECT_EQ(form->SurfaceSize(), (forms::Size{300, 200 + forms::kMenuBarHeight}));
  // The row of "inherits" sets .parent_font and no font, so the font it reports is the one its
  // parent was given.
  EXPECT_EQ(form->inherits->GetFont(), kFrameFont);
  // Create leaves the form hidden, so the boxes checked below are right without any paint having
  // taken place.
  EXPECT_FALSE(form->Visible());

  // An auto-size label keeps its layout bounds at creation and after a colour change ...
  EXPECT_EQ(form->fitted->Bounds(), (forms::Rect{10, 10, 250, 24}));
  form->fitted->SetFontColor(forms::kGreen);
  EXPECT_EQ(form->fitted->Bounds(), (forms::Rect{10, 10, 250, 24}));
  // ... unless its text needs more room: then it grows to it, keeping its left and top, as
  // an auto-size static text does with its frame.
  const forms::Size needed =
      forms::MeasureText(h.app.Fonts(), "Начать !", form->cramped_label->GetFont());
  EXPECT_EQ(form->cramped_label->Bounds(), (forms::Rect{10, 160, needed.width, needed.height}));
  // The frame takes its width on both sides of the text, hence twice the one-sided width, added to
  // width and height alike.
  const int frame =
      2 * forms::StaticTextFrameWidth(forms::BevelCut::None, forms::BevelCut::None, true);
  EXPECT_EQ(form->cramped_button->Bounds(),
            (forms::Rect{100, 160, needed.width + frame, needed.height + frame}));
  // It fits its text when the text changes.
  form->fitted->SetText("Fits its text");
  // A new text gives up the spare room of the layout: the box goes from 250 x 24 to the measured
  // size, with left and top still at 10, 10.
  const forms::Size text =
      forms::MeasureText(h.app.Fonts(), "Fits its text", form->fitted->GetFont());
  EXPECT_EQ(form->fitted->Bounds(), (forms::Rect{10, 10, text.width, text.height}));

  // The parent's font follows the parent.
  form->frame->SetFontColor(forms::kRed);
  // The child looks up to its parent's font at the time of asking; a copy taken at creation would
  // still be blue.
  EXPECT_EQ(form->inherits->GetFont().color, forms::kRed);
}

// A grown box is measured only when first looked at, yet it is the box an immediate grow would
// give: changes made before anyone looks act on the grown box, as they would at once.
TEST(Create, AGrowThatWaitsGivesTheSameBoxesAsOneAtCreation) {
  forms_test::Harness h;
  // The font of "cramped_label"; the button's row has the same height and weight, so the measured
  // size holds for both.
  const forms::Font font = Props::kLayout[1].font;
  const forms::Size needed = forms::MeasureText(h.app.Fonts(), "Начать !", font);
  const int border =
      2 * forms::StaticTextFrameWidth(forms::BevelCut::None, forms::BevelCut::None, true);
  const int wide_frame =
      2 * forms::StaticTextFrameWidth(forms::BevelCut::Raised, forms::BevelCut::Lowered, true);
  struct Case {
    const char* change;
    // A plain function pointer takes only lambdas without captures, so measured values belong in
    // the expected boxes and not in the change.
    void (*apply)(Props&);
    forms::Rect label;  // of cramped_label and cramped_button after the change
    forms::Rect button;
  };
  // Left and top come from the layout; only width and height come from the measured text,
  // replacing 20 x 8.
  const forms::Rect grown_label{10, 160, needed.width, needed.height};
  const forms::Rect grown_button{100, 160, needed.width + border, needed.height + border};
  // Both boxes are given in each row, so a change to one control must also leave the other one as
  // it was. In the row "moved" the label goes from x 10 to 30 and the button from y 160 to 170,
  // both at their grown sizes.
  const Case cases[] = {
      {"none", [](Props&) {}, grown_label, grown_button},
      {"auto-size off",
       [](Props& form) {
         form.cramped_label->SetAutoSize(false);
         form.cramped_button->SetAutoSize(false);
       },
       grown_label, grown_button},
      {"word wrap on: the height for the grown width",
       [](Props& form) { form.cramped_label->SetWordWrap(true); },
       {10, 160, needed.width,
        forms::MeasureText(h.app.Fonts(), "Начать !", font, needed.width).height},
       grown_button},
      {"a wider frame: the text in the new frame",
       [](Props& form) {
         form.cramped_button->SetFrame(forms::BevelCut::Raised, forms::BevelCut::Lowered, true);
       },
       grown_label,
       {100, 160, needed.width + wide_frame, needed.height + wide_frame}},
      {"moved",
       [](Props& form) {
         form.cramped_label->SetLeft(30);
         form.cramped_button->SetTop(170);
       },
       {30, 160, needed.width, needed.height},
       {100, 170, needed.width + border, needed.height + border}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case needs a new form whose boxes nobody has read yet. Reading Bounds between Create
    // and the change would measure the box early, and the case would no longer test a grow that
    // waits.
    auto* form = forms::Create<Props>(h.app);
    c.apply(*form);
    EXPECT_EQ(form->cramped_label->Bounds(), c.label);
    EXPECT_EQ(form->cramped_button->Bounds(), c.button);
  }
}

// A form keeps views of its layout's texts and fonts; what a program sets is a copy of its own,
// so it neither changes the layout's constants (another form of the same layout) nor depends
// on the caller's buffer.
TEST(Create, WhatAProgramSetsIsItsOwnCopy) {
  forms_test::Harness h;
  auto* changed = forms::Create<Props>(h.app);
  {
    std::string text = "Set by the program";
    changed->fitted->SetText(text);
    // Overwrites the characters in place at the same length, so a control that kept a view of this
    // buffer would show a row of x.
    text.assign(text.size(), 'x');
    forms::Font font = kFrameFont;
    changed->frame->SetFont(font);
    // Changing the caller's font after the call must not reach the frame: its height is expected
    // to stay 13, not 40.
    font.height = 40;
    std::string hint = "A hint";
    changed->frame->SetHint(hint);
    hint.clear();
  }
  // Changes one field of a font the program has set; the height checked below has to survive it.
  changed->frame->SetFontColor(forms::kRed);
  EXPECT_EQ(changed->fitted->Text(), "Set by the program");
  EXPECT_EQ(changed->frame->GetFont().height, kFrameFont.height);
  EXPECT_EQ(changed->frame->GetFont().color, forms::kRed);
  EXPECT_EQ(changed->frame->Hint(), "A hint");

  // A second form of the same table, created after the first was changed, shows whether a setter
  // wrote through to the shared constants.
  auto* fresh = forms::Create<Props>(h.app);
  EXPECT_EQ(fresh->fitted->Text(), "Fits");
  EXPECT_EQ(fresh->frame->GetFont(), kFrameFont);
  EXPECT_EQ(fresh->frame->Hint(), "");
}

}  // namespace
