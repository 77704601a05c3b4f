// Paint order, clipping and damage, probed through the pixels and the rectangles presented.
//
// Sections: order, clipping and visibility; damage: what a change repaints; labels that keep their
// pixels; radio buttons and static texts that keep their laid-out captions.

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/forms/Harness.h"

namespace {

using forms::Kind;
constexpr forms::Color kGreenish{0, 200, 0};
constexpr forms::Color kYellow{255, 255, 0};

// ---- Order, clipping and visibility

// A label declared after a panel still lies below it; a panel clips its child; of two
// overlapping panels the later lies on top; a hidden control paints nothing.
class Stack : public forms::Form {
 public:
  static const forms::FormSpec<Stack> kForm;
  static const forms::Node<Stack> kLayout[];
};
inline constexpr forms::FormSpec<Stack> Stack::kForm = {.client_size = {120, 60},
                                                        .color = forms::kWhite};
inline constexpr forms::Node<Stack> Stack::kLayout[] = {
    {.kind = Kind::Panel, .name = "Over", .bounds = {10, 10, 20, 20}, .color = kGreenish},
    {.kind = Kind::Label, .name = "Under", .bounds = {0, 0, 40, 40}, .color = forms::kRed},
    {.kind = Kind::Panel, .name = "Box", .bounds = {50, 0, 20, 20}, .color = forms::kBlue},
    {.kind = Kind::Label,
     .name = "Inside",
     .parent = "Box",
     .bounds = {10, 10, 30, 30},
     .color = kYellow},
    {.kind = Kind::Panel, .name = "Later", .bounds = {60, 5, 10, 10}, .color = forms::kBlack},
    {.kind = Kind::Label,
     .name = "Hidden",
     .bounds = {90, 0, 20, 20},
     .color = forms::kRed,
     .visible = false},
};

TEST(Paint, OrderClippingAndVisibility) {
  forms_test::Harness h;
  auto* form = h.Shown<Stack>();
  const struct {
    forms::Point at;
    forms::Color expected;
  } probes[] = {
      {{5, 5}, forms::kRed},       // the label, where no panel covers it
      {{15, 15}, kGreenish},       // the earlier panel above the later label
      {{62, 15}, kYellow},         // the child inside its panel
      {{75, 25}, forms::kWhite},   // the child's part outside its panel is cut
      {{65, 8}, forms::kBlack},    // the later panel above the earlier one and its child
      {{100, 10}, forms::kWhite},  // the hidden label
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(h.driver.Pixel(*form, probe.at), probe.expected)
        << "at " << probe.at.x << ", " << probe.at.y;
  }
}

// ---- Damage: what a change repaints

// The scrolling caption's shape: a 321 x 65 label in a 329 x 153 panel.
class Caption : public forms::Form {
 public:
  forms::Label* caption = nullptr;
  static const forms::FormSpec<Caption> kForm;
  static const forms::Node<Caption> kLayout[];
};
inline constexpr forms::FormSpec<Caption> Caption::kForm = {.client_size = {545, 378}};
inline constexpr forms::Node<Caption> Caption::kLayout[] = {
    {.kind = Kind::Panel, .name = "Panel2", .bounds = {208, 216, 329, 153}, .color = forms::kWhite},
    {.kind = Kind::Label,
     .name = "caption",
     .parent = "Panel2",
     .bounds = {8, 8, 321, 65},
     .text = "Some words that wrap inside the caption",
     .word_wrap = true,
     .bind = forms::Bind<&Caption::caption>},
};

TEST(Paint, MovingACaptionRepaintsOnlyItsOldAndNewBounds) {
  forms_test::Harness h;
  auto* form = h.Shown<Caption>();
  const int presents = dynamic_cast<forms::HeadlessWindow*>(form->Window())->PresentCount();

  form->caption->SetTop(3);
  h.driver.RunScript();
  ASSERT_EQ(form->LastPresented().size(), 1u);
  EXPECT_EQ(form->LastPresented()[0], (forms::Rect{216, 219, 321, 70}));

  form->caption->SetTop(3);  // no change: nothing to paint
  form->caption->SetColor(form->caption->GetColor());
  h.driver.RunScript();
  EXPECT_EQ(dynamic_cast<forms::HeadlessWindow*>(form->Window())->PresentCount(), presents + 1);

  // Damage is clipped to the panel: a move above its top edge repaints only what shows.
  form->caption->SetTop(-60);
  h.driver.RunScript();
  form->caption->SetTop(-64);
  h.driver.RunScript();
  ASSERT_EQ(form->LastPresented().size(), 1u);
  EXPECT_EQ(form->LastPresented()[0], (forms::Rect{216, 216, 321, 5}));
}

// One control of each kind whose setters a screen calls.
class Settled : public forms::Form {
 public:
  forms::ProgressBar* bar = nullptr;
  forms::Label* label = nullptr;
  forms::RadioButton* radio = nullptr;
  forms::StaticText* button = nullptr;
  static const forms::FormSpec<Settled> kForm;
  static const forms::Node<Settled> kLayout[];
};
inline constexpr forms::FormSpec<Settled> Settled::kForm = {.client_size = {200, 100}};
inline constexpr forms::Node<Settled> Settled::kLayout[] = {
    {.kind = Kind::ProgressBar,
     .name = "bar",
     .bounds = {0, 0, 20, 100},
     .max = 10,
     .position = 3,
     .bind = forms::Bind<&Settled::bar>},
    {.kind = Kind::Label,
     .name = "label",
     .bounds = {30, 0, 100, 20},
     .text = "Words",
     .bind = forms::Bind<&Settled::label>},
    {.kind = Kind::RadioButton,
     .name = "radio",
     .bounds = {30, 30, 100, 20},
     .text = "One",
     .checked = true,
     .bind = forms::Bind<&Settled::radio>},
    {.kind = Kind::StaticText,
     .name = "button",
     .bounds = {30, 60, 75, 23},
     .text = "OK",
     .bind = forms::Bind<&Settled::button>},
};

// A setter given the value its control already has changes nothing, so nothing is presented.
TEST(Paint, ASetterGivenTheCurrentValueRepaintsNothing) {
  const struct {
    const char* what;
    std::function<void(Settled&)> set;
  } cases[] = {
      {"bar position", [](Settled& f) { f.bar->SetPosition(f.bar->Position()); }},
      {"bar range", [](Settled& f) { f.bar->SetRange(f.bar->Min(), f.bar->Max()); }},
      {"label text", [](Settled& f) { f.label->SetText(std::string(f.label->TextView())); }},
      {"label bounds", [](Settled& f) { f.label->SetBounds(f.label->Bounds()); }},
      {"label colour", [](Settled& f) { f.label->SetColor(f.label->GetColor()); }},
      {"radio checked", [](Settled& f) { f.radio->SetChecked(true); }},
      {"button text", [](Settled& f) { f.button->SetText(std::string(f.button->TextView())); }},
      {"button shown", [](Settled& f) { f.button->SetVisible(true); }},
  };
  forms_test::Harness h;
  auto* form = h.Shown<Settled>();
  const auto* window = dynamic_cast<forms::HeadlessWindow*>(form->Window());
  for (const auto& c : cases) {
    const int presents = window->PresentCount();
    c.set(*form);
    h.driver.RunScript();
    EXPECT_EQ(window->PresentCount(), presents) << c.what;
  }
  const int presents = window->PresentCount();
  form->bar->SetPosition(4);  // and a change does repaint
  h.driver.RunScript();
  EXPECT_EQ(window->PresentCount(), presents + 1);
}

TEST(Paint, AHiddenFormKeepsNoSurfaceAndRecordsNoDamage) {
  forms_test::Harness h;
  auto* form = h.Shown<Caption>();
  form->Hide();
  EXPECT_EQ(form->Window(), nullptr);
  EXPECT_TRUE(h.display.Windows().empty());
  form->caption->SetTop(20);  // no window: nothing to record, nothing to crash on
  h.driver.RunScript();
  form->Show();
  h.driver.RunScript();
  // The new surface is painted whole: the panel's white and the form's button face.
  EXPECT_EQ(h.driver.Pixel(*form, {530, 360}), forms::kWhite);
  EXPECT_EQ(h.driver.Pixel(*form, {100, 100}), forms::kButtonFace);
  EXPECT_EQ(h.display.WindowsCreated(), 2);
}

// ---- Labels that keep their pixels

// A label keeps its laid-out text and, when opaque, its rendered pixels between repaints.
class Kept : public forms::Form {
 public:
  forms::Panel* box = nullptr;
  forms::Label* caption = nullptr;
  static const forms::FormSpec<Kept> kForm;
  static const forms::Node<Kept> kLayout[];
};
inline constexpr forms::FormSpec<Kept> Kept::kForm = {.client_size = {140, 50},
                                                      .color = forms::kWhite};
inline constexpr forms::Node<Kept> Kept::kLayout[] = {
    {.kind = Kind::Panel,
     .name = "box",
     .bounds = {0, 0, 140, 50},
     .color = forms::kWhite,
     .bind = forms::Bind<&Kept::box>},
    {.kind = Kind::Label,
     .name = "caption",
     .parent = "box",
     .bounds = {4, 4, 120, 40},
     .text = "Words enough to wrap at least once, twice and three times, down to the last row",
     .word_wrap = true,
     .bind = forms::Bind<&Kept::caption>},
};

std::vector<forms::Color> ClientPixels(const forms::Driver& driver, const forms::Form& form) {
  std::vector<forms::Color> pixels;
  for (int y = 0; y < form.ClientSize().height; ++y) {
    for (int x = 0; x < form.ClientSize().width; ++x) {
      pixels.push_back(driver.Pixel(form, {x, y}));
    }
  }
  return pixels;
}

// Whatever changes what a label shows, its next repaint shows the change: the same pixels as
// a form painted afresh (hiding a form drops what its labels keep).
TEST(Paint, AKeptLabelRepaintsEveryChange) {
  const struct {
    const char* change;
    std::function<void(Kept&)> apply;
  } cases[] = {
      {"position: the box fills only the strip it uncovers",
       [](Kept& f) { f.caption->SetTop(-3); }},
      {"text", [](Kept& f) { f.caption->SetText("Other words"); }},
      {"font colour", [](Kept& f) { f.caption->SetFontColor(forms::kRed); }},
      {"font shape",
       [](Kept& f) { f.caption->SetFont({.family = "MS Sans Serif", .height = 15}); }},
      {"own colour", [](Kept& f) { f.caption->SetColor(kYellow); }},
      {"parent's colour", [](Kept& f) { f.box->SetColor(kGreenish); }},
      {"width, so the wrap",
       [](Kept& f) {
         f.caption->SetBounds({4, 4, 60, 40});
       }},
      {"word wrap", [](Kept& f) { f.caption->SetWordWrap(false); }},
      {"alignment", [](Kept& f) { f.caption->SetAlignment(forms::Alignment::Center); }},
      {"transparency",
       [](Kept& f) {
         f.caption->SetTransparent(true);
         f.box->SetColor(kGreenish);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    forms_test::Harness h;
    auto* form = h.Shown<Kept>();
    form->caption->SetTop(2);  // a repaint from what the label keeps
    h.driver.RunScript();
    const auto before = ClientPixels(h.driver, *form);

    c.apply(*form);
    h.driver.RunScript();
    const auto kept = ClientPixels(h.driver, *form);
    form->Hide();
    form->Show();
    h.driver.RunScript();
    EXPECT_NE(kept, before);
    EXPECT_EQ(kept, ClientPixels(h.driver, *form));
  }
}

// ---- Captions kept between paints

// A radio button and a static text keep their captions laid out while the form shows.
class KeptCaptions : public forms::Form {
 public:
  forms::RadioButton* radio = nullptr;
  forms::StaticText* button = nullptr;
  static const forms::FormSpec<KeptCaptions> kForm;
  static const forms::Node<KeptCaptions> kLayout[];
};
inline constexpr forms::FormSpec<KeptCaptions> KeptCaptions::kForm = {.client_size = {200, 90},
                                                                      .color = forms::kWhite};
inline constexpr forms::Node<KeptCaptions> KeptCaptions::kLayout[] = {
    {.kind = Kind::RadioButton,
     .name = "radio",
     .bounds = {4, 4, 190, 40},
     .text = "An option on one line",
     .bind = forms::Bind<&KeptCaptions::radio>},
    {.kind = Kind::StaticText,
     .name = "button",
     .bounds = {4, 50, 120, 30},
     .text = "Начать !",
     .border = true,
     .bind = forms::Bind<&KeptCaptions::button>},
};

// The device pixels of the form's surface, whatever the scale.
std::vector<unsigned char> SurfacePixels(forms::Form& form) {
  cairo_surface_t* surface = form.Window()->Surface();
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto size = static_cast<std::size_t>(cairo_image_surface_get_stride(surface) *
                                             cairo_image_surface_get_height(surface));
  return {data, data + size};
}

// Whatever changes a kept caption, its next repaint shows the change, at every scale: the same
// pixels as a form painted afresh (hiding a form drops what its controls keep).
TEST(Paint, AKeptCaptionRepaintsEveryChange) {
  const struct {
    const char* change;
    std::function<void(KeptCaptions&)> apply;
  } cases[] = {
      {"radio text", [](KeptCaptions& f) { f.radio->SetText("Другой ответ"); }},
      {"radio text, now wrapped",
       [](KeptCaptions& f) {
         f.radio->SetText("An option so long that it cannot stay on one line of the box");
       }},
      {"radio font shape",
       [](KeptCaptions& f) { f.radio->SetFont({.family = "Times New Roman", .height = 15}); }},
      {"radio width, so the wrap",
       [](KeptCaptions& f) {
         f.radio->SetBounds({4, 4, 80, 40});
       }},
      {"static text", [](KeptCaptions& f) { f.button->SetText("Выход"); }},
      {"static text font shape",
       [](KeptCaptions& f) { f.button->SetFont({.family = "MS Sans Serif", .height = 8}); }},
      {"static text alignment",
       [](KeptCaptions& f) { f.button->SetAlignment(forms::Alignment::Center); }},
  };
  for (const double scale : {1.0, 1.25, 2.0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.change << " at scale " << scale);
      forms::HeadlessDisplay display({1280, 1024}, scale);
      forms::Application app(display);
      forms::Driver driver(display, app);
      auto* form = forms::Create<KeptCaptions>(app);
      form->Show();
      driver.RunScript();
      const auto before = SurfacePixels(*form);

      c.apply(*form);
      driver.RunScript();
      const auto kept = SurfacePixels(*form);
      form->Hide();
      form->Show();
      driver.RunScript();
      EXPECT_NE(kept, before);
      EXPECT_EQ(kept, SurfacePixels(*form));
    }
  }
}

}  // namespace
