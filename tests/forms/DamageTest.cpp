// A form's record of what to paint and present: merging, and when moved pixels are presented
// as a move.

#include <gtest/gtest.h>

#include <vector>

#include "forms/Damage.h"
#include "tests/forms/Harness.h"

namespace {

using forms::Damage;
using forms::Rect;

class Blank : public forms::Form {
 public:
  static const forms::FormSpec<Blank> kForm;
  static const forms::Node<Blank> kLayout[];
};
inline constexpr forms::FormSpec<Blank> Blank::kForm = {.client_size = {200, 100}};
inline constexpr forms::Node<Blank> Blank::kLayout[] = {{.kind = forms::Kind::Label, .name = "L"}};

std::vector<Rect> Rects(const Damage& damage) {
  return {damage.Rects().begin(), damage.Rects().end()};
}

TEST(Damage, OverlappingRectanglesMergeAndPresentedOnesAreKept) {
  Damage damage(false);
  EXPECT_TRUE(damage.Empty());
  damage.Add({0, 0, 10, 10});
  damage.Add({50, 50, 10, 10});
  damage.Add({5, 5, 10, 10});  // overlaps the first
  damage.Add({});              // nothing
  EXPECT_EQ(Rects(damage), (std::vector<Rect>{{50, 50, 10, 10}, {0, 0, 15, 15}}));
  damage.Add({10, 10, 45, 45});  // reaches both: one rectangle
  EXPECT_EQ(Rects(damage), (std::vector<Rect>{{0, 0, 60, 60}}));

  damage.Presented();
  EXPECT_TRUE(damage.Empty());
  EXPECT_EQ(std::vector<Rect>(damage.LastPresented().begin(), damage.LastPresented().end()),
            (std::vector<Rect>{{0, 0, 60, 60}}));
}

// A caption scrolled up by 4 pixels: a move while nothing else of the turn is in its way.
TEST(Damage, AMoveIsTakenOnlyWhereTheWindowStillShowsThePixels) {
  const Rect from{10, 10, 100, 40};
  const Rect to{10, 6, 100, 40};
  const forms::Point up{0, -4};
  const struct {
    const char* what;
    bool takes_moves;
    Rect earlier_damage;  // added before the move
    bool earlier_move;    // another move of this turn over the same pixels
    Rect move_to;
    bool taken;
  } cases[] = {
      {"a plain move", true, {}, false, to, true},
      {"a window that puts its damage whole", false, {}, false, to, false},
      {"fresh pixels under the control", true, {20, 20, 5, 5}, false, to, false},
      {"fresh pixels beside it", true, {200, 200, 5, 5}, false, to, true},
      {"another move reaching them", true, {}, true, to, false},
      {"moved out of view of itself", true, {}, false, {10, 100, 100, 40}, false},
  };
  for (const auto& c : cases) {
    Damage damage(c.takes_moves);
    damage.Add(c.earlier_damage);
    if (c.earlier_move) {
      damage.AddMove({0, 0, 120, 60}, {0, 2, 120, 60}, {0, 2});
    }
    EXPECT_EQ(damage.CanMove(from, c.move_to, up), c.taken) << c.what;
  }

  // What a taken move records: both rectangles are damage (merged); the window is told the
  // copy and the strip the control uncovered, in device pixels.
  Damage damage(true);
  damage.AddMove(from, to, up);
  EXPECT_EQ(Rects(damage), (std::vector<Rect>{{10, 6, 100, 44}}));
  forms_test::Harness h;
  auto* form = h.Shown<Blank>();
  auto& window = dynamic_cast<forms::HeadlessWindow&>(*form->Window());
  damage.Present(window, 2);
  EXPECT_EQ(std::vector<forms::MovedPixels>(window.LastMoved().begin(), window.LastMoved().end()),
            (std::vector<forms::MovedPixels>{{{20, 12, 200, 80}, {0, -8}}}));
  EXPECT_EQ(std::vector<Rect>(window.LastFresh().begin(), window.LastFresh().end()),
            (std::vector<Rect>{{20, 92, 200, 8}}));
}

}  // namespace
