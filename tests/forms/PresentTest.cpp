// What a window is told at each presentation: the pixels that moved unchanged and the fresh
// ones. A window that is sent only those (the headless display's shown copy, as a server that
// keeps the window's pixels) must end up with the surface's pixels exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "forms/gfx/DeviceScale.h"
#include "tests/forms/Harness.h"

namespace {

using forms::Kind;

// A caption in a clipping box, as the scrolling captions are, a panel lying over part of the
// box, and a second caption beside it.
class Scroller : public forms::Form {
 public:
  forms::Panel* box = nullptr;
  forms::Label* caption = nullptr;
  forms::Panel* cover = nullptr;
  forms::Label* other = nullptr;
  static const forms::FormSpec<Scroller> kForm;
  static const forms::Node<Scroller> kLayout[];
};
inline constexpr forms::FormSpec<Scroller> Scroller::kForm = {.client_size = {260, 140}};
inline constexpr forms::Node<Scroller> Scroller::kLayout[] = {
    {.kind = Kind::Panel,
     .name = "box",
     .bounds = {10, 10, 150, 100},
     .color = forms::kWhite,
     .bind = forms::Bind<&Scroller::box>},
    {.kind = Kind::Label,
     .name = "caption",
     .parent = "box",
     .bounds = {5, 40, 140, 40},
     .text = "Words that wrap in the caption, twice over at least",
     .word_wrap = true,
     .bind = forms::Bind<&Scroller::caption>},
    {.kind = Kind::Panel,
     .name = "cover",
     .bounds = {100, 0, 60, 30},
     .color = forms::kBlue,
     .visible = false,
     .bind = forms::Bind<&Scroller::cover>},
    {.kind = Kind::Label,
     .name = "other",
     .bounds = {170, 10, 80, 40},
     .text = "Beside",
     .bind = forms::Bind<&Scroller::other>},
};

// Each change runs in one loop turn, after a first step to `start` (so that the caption keeps
// its pixels and the window has been sent some) and with the panel over the box shown or not,
// at each density; `moves` says whether the caption's pixels may be copied (moved, or from
// the image it keeps of them) rather than sent (at 1.25 only where the step is a whole number
// of device pixels).
struct Change {
  const char* what;
  int start;
  std::function<void(Scroller&)> apply;
  bool moves;
  bool covered = false;        // the panel over the box shows from the start
  bool moves_at_1_25 = false;  // the step is a whole number of device pixels at 1.25 too
};

TEST(Present, WhatAWindowIsSentBuildsTheSurfacesPixels) {
  const Change changes[] = {
      {"a step up inside the box", 45, [](Scroller& f) { f.caption->SetTop(40); }, true},
      {"a step that enters the box from below", 97, [](Scroller& f) { f.caption->SetTop(92); },
       true},
      {"a step that leaves the box at the top", 2, [](Scroller& f) { f.caption->SetTop(-3); },
       true},
      {"a step sideways", 45, [](Scroller& f) { f.caption->SetLeft(2); }, true},
      {"new text, then a step", 45,
       [](Scroller& f) {
         f.caption->SetText("Other words");
         f.caption->SetTop(40);
       },
       true},
      {"a step, then new text", 45,
       [](Scroller& f) {
         f.caption->SetTop(40);
         f.caption->SetText("Other words");
       },
       true},
      {"the box's colour, then a step", 45,
       [](Scroller& f) {
         f.box->SetColor(forms::kRed);
         f.caption->SetTop(40);
       },
       false},
      {"a step under a panel that lies over the box", 2, [](Scroller& f) { f.caption->SetTop(-3); },
       false, true},
      {"a step beside a panel over the box", 45, [](Scroller& f) { f.caption->SetTop(40); }, true,
       true},
      {"two steps in one turn", 45,
       [](Scroller& f) {
         f.caption->SetTop(40);
         f.caption->SetTop(35);
       },
       true},
      {"a step and a change beside it", 45,
       [](Scroller& f) {
         f.caption->SetTop(40);
         f.other->SetText("Changed");
       },
       true},
      {"a jump out of the box", 45, [](Scroller& f) { f.caption->SetTop(200); }, false},
      {"a step of four pixels, five device pixels at 1.25", 45,
       [](Scroller& f) { f.caption->SetTop(41); }, true, false, true},
  };
  for (const double scale : {1.0, 2.0, 1.25}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(testing::Message() << change.what << " at scale " << scale);
      forms::HeadlessDisplay display({1280, 1024}, scale);
      display.SetKeepShown(true);
      forms::Application app(display);
      forms::Driver driver(display, app);
      auto* form = forms::Create<Scroller>(app);
      form->Show();
      driver.RunScript();
      form->cover->SetVisible(change.covered);
      form->caption->SetTop(change.start);
      driver.RunScript();
      change.apply(*form);
      driver.RunScript();

      auto* window = dynamic_cast<forms::HeadlessWindow*>(form->Window());
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(window->ShowsSurface());
      const forms::Rect caption = forms::ToDevice(form->caption->VisibleInClient(), scale);
      const bool copied = !window->LastMoved().empty() ||
                          std::ranges::any_of(window->LastKept(), [&](const forms::Rect& area) {
                            return !area.Intersect(caption).Empty();
                          });
      EXPECT_EQ(copied, change.moves && (scale != 1.25 || change.moves_at_1_25));
    }
  }
}

// A window that puts its damage whole (shared memory; the headless display unless it keeps
// what it shows) is given no moves: the same step reaches it as damage only, all of it fresh.
TEST(Present, AWindowThatTakesNoMovesIsGivenTheDamageAsFresh) {
  forms::HeadlessDisplay display({1280, 1024});
  forms::Application app(display);
  forms::Driver driver(display, app);
  auto* form = forms::Create<Scroller>(app);
  form->Show();
  driver.RunScript();
  form->caption->SetTop(45);
  driver.RunScript();
  form->caption->SetTop(40);
  driver.RunScript();

  auto* window = dynamic_cast<forms::HeadlessWindow*>(form->Window());
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->TakesMoves());
  EXPECT_TRUE(window->LastMoved().empty());
  ASSERT_FALSE(window->LastPresented().empty());
  EXPECT_TRUE(std::ranges::equal(window->LastFresh(), window->LastPresented()));
}

}  // namespace
