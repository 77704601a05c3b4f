// Renders a small layout with every kind of control to demo.png in the build directory, for
// a person to look at, and checks a few pixels of the standard look.

#include <gtest/gtest.h>

#include "tests/forms/Harness.h"

namespace {

// Shared by the wrapping label and both radio buttons, so a change here moves the line breaks in
// their captions.
constexpr forms::Font kBold13{.family = "MS Sans Serif", .height = 13, .bold = true};
constexpr forms::Font kTitle{
    .family = "Times New Roman", .height = 19, .bold = true, .color = forms::kRed};
constexpr forms::Font kLink{.family = "Times New Roman",
                            .height = 16,
                            .bold = true,
                            .underline = true,
                            .color = forms::kBlue};

class Demo : public forms::Form {
 public:
  forms::ProgressBar* bar = nullptr;
  static const forms::FormSpec<Demo> kForm;
  // The array size is left open here and follows from the initializer below, so a control can be
  // added without updating a count.
  static const forms::Node<Demo> kLayout[];
};

inline constexpr forms::FormSpec<Demo> Demo::kForm = {.client_size = {360, 240},
                                                      .menu = {.name = "Exit", .caption = "Выход"}};

// Nodes name their parent by its .name string, so renaming a container means changing its children
// too. Each container stands before the controls inside it. The radio buttons' bounds are offsets
// within the group box: 8 + 217 = 225 fits its width of 233, and 40 + 41 = 81 its height of 89.
inline constexpr forms::Node<Demo> Demo::kLayout[] = {
    {.kind = forms::Kind::Panel,
     .name = "Panel1",
     .bounds = {0, 0, 360, 239},
     .color = forms::kWhite,
     .bevel_outer = forms::BevelCut::Lowered,
     .bevel_inner = forms::BevelCut::Raised,
     .bevel_width = 2},
    {.kind = forms::Kind::Image,
     .name = "Image1",
     .parent = "Panel1",
     .bounds = {272, 8, 80, 60},
     .picture = "sample.jpg"},
    {.kind = forms::Kind::Image,
     .name = "Image2",
     .parent = "Panel1",
     .bounds = {272, 72, 40, 40},
     .picture = "sample.jpg",
     .turned = true},
    {.kind = forms::Kind::Bevel,
     .name = "Bevel1",
     .parent = "Panel1",
     .bounds = {8, 8, 257, 40},
     .shape = forms::BevelShape::BottomLine},
    {.kind = forms::Kind::Label,
     .name = "Label1",
     .parent = "Panel1",
     .bounds = {8, 12, 257, 24},
     .text = "Проверь свои знания!",
     .font = kTitle,
     .alignment = forms::Alignment::Center},
    {.kind = forms::Kind::Label,
     .name = "Label2",
     .parent = "Panel1",
     .bounds = {8, 56, 257, 44},
     .text = "A label that wraps its words\rand starts a line at a carriage return.",
     .font = kBold13,
     .word_wrap = true},
    {.kind = forms::Kind::ProgressBar,
     .name = "bar",
     .parent = "Panel1",
     .bounds = {8, 104, 17, 120},
     .hint = "Progress",
     .max = 10,
     .step = 1,
     .position = 4,
     .bind = forms::Bind<&Demo::bar>},
    {.kind = forms::Kind::GroupBox,
     .name = "Group1",
     .parent = "Panel1",
     .bounds = {32, 104, 233, 89},
     .text = "Варианты ответов:",
     .font = {.height = 13, .bold = true, .color = forms::kRed},
     .color = forms::kWhite},
    {.kind = forms::Kind::RadioButton,
     .name = "Radio1",
     .parent = "Group1",
     .bounds = {8, 20, 217, 17},
     .text = "First option",
     .font = kBold13,
     .checked = true},
    {.kind = forms::Kind::RadioButton,
     .name = "Radio2",
     .parent = "Group1",
     .bounds = {8, 40, 217, 41},
     .text = "A second option whose caption is too long for one line",
     .font = kBold13},
    {.kind = forms::Kind::StaticText,
     .name = "StaticText1",
     .parent = "Panel1",
     .bounds = {272, 200, 73, 33},
     .text = "ОК",
     .font = kLink,
     .alignment = forms::Alignment::Center,
     .cursor = forms::Cursor::Hand,
     .bevel_outer = forms::BevelCut::Raised,
     .bevel_inner = forms::BevelCut::Lowered,
     .border = true},
};

TEST(Demo, RendersEveryControlToPng) {
  forms_test::Harness h;
  Demo* demo = h.Shown<Demo>();
  ASSERT_TRUE(h.driver.SavePng(*demo, FORMS_TEST_OUTPUT_DIR "/demo.png"));

  // The points follow from the layout's bounds and must move with them. The bevel covers rows 8 to
  // 47, so its two-pixel rule lies on rows 46 and 47. The progress bar covers rows 104 to 223; at
  // 4 of 10 about 48 of its 120 rows are filled, from roughly row 176 down, which puts row 220
  // inside the fill and row 110 above it. Column 8 is the bar's left edge.
  const struct {
    forms::Point at;
    forms::Color expected;
  } probes[] = {
      {{100, 46}, forms::kButtonShadow},     // the lowered bottom rule: shadow above ...
      {{100, 47}, forms::kButtonHighlight},  // ... highlight on the box's last row
      {{16, 220}, forms::kSelection},        // the progress bar fills from the bottom
      {{16, 110}, forms::kButtonFace},       // and is empty at the top (4 of 10)
      {{8, 150}, forms::kButtonShadow},      // its sunken border
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(h.driver.Pixel(*demo, probe.at), probe.expected)
        << "at " << probe.at.x << ", " << probe.at.y;
  }

  // The hint popup and the error box, for the eye.
  h.driver.MoveTo(*demo, {16, 150});
  // Driver steps are queued and run in order by RunScript. The pointer rests on the progress bar
  // meanwhile, long enough for its hint to appear.
  h.driver.Advance(600);
  h.driver.Then([&] {
    // A failed ASSERT leaves only this lambda: the picture of the hint is skipped, but the rest of
    // the test still runs.
    ASSERT_EQ(h.driver.HintShown(), "Progress");
    // The popup is saved through its window, taken as the last one on the display, because it is
    // not one of the driver's forms.
    EXPECT_TRUE(h.display.Windows().back()->SavePng(FORMS_TEST_OUTPUT_DIR "/demo_hint.png"));
  });
  h.driver.RunScript();
  // The error box takes its caption from the application title, so this has to come before
  // ShowError.
  h.app.SetTitle("Тест по глаголам русского языка");
  // Queued before ShowError because that call runs its own modal loop and returns only once the
  // box is closed. The loop picks up this step, which saves the picture and then closes the box;
  // queued afterwards, it would never be reached.
  h.driver.Then([&] {
    forms::Form* box = h.driver.VisibleForms().back();
    EXPECT_TRUE(h.driver.SavePng(*box, FORMS_TEST_OUTPUT_DIR "/demo_error.png"));
    h.driver.CloseNow(*box);
  });
  // The message is only sample text for the box; no such memory access takes place.
  h.app.ShowError("Access violation at address 0040A1B2. Read of address 00000000.");
}

}  // namespace
