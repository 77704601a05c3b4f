// The geometry of the paint walk: what an opaque child leaves to be painted below it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "forms/PaintWalk.h"
#include "forms/controls/Label.h"
#include "forms/controls/Panel.h"

namespace forms {
// Tests how the paint walk picks a child that hides part of a clip, and what rectangle then
// remains to be painted below it. Beside does the geometry for one cover; FindCover applies it to
// the children of a small control tree and names the child chosen. Both results are compared
// through Same, which tells "no single rectangle" (nullopt) from "nothing left" (an empty
// rectangle). The printer below lives in the namespace of Rect so that the test library finds it
// and failures show readable coordinates.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}
}  // namespace forms

namespace {

using forms::Rect;

// Empty rectangles are all alike, wherever they sit.
bool Same(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  // A missing value equals only another missing one; it must not pass for an empty rectangle,
  // which means the cover hides everything.
  if (!a || !b) {
    return a.has_value() == b.has_value();
  }
  return (a->Empty() && b->Empty()) || *a == *b;
}
using forms::paint_walk::Beside;
using forms::paint_walk::FindCover;

TEST(PaintWalk, BesideLeavesOneRectangleOrNone) {
  // Spans x 10 to 110 and y 10 to 60. A cover at y 45 to 65 therefore leaves y 10 to 45, a height
  // of 35, and one reaching x 40 leaves 70 columns.
  const Rect clip{10, 10, 100, 50};
  const struct {
    Rect cover;
    std::optional<Rect> beside;
    const char* what;
  } cases[] = {
      {{200, 200, 10, 10}, std::nullopt, "misses the clip"},
      {{0, 0, 300, 300}, Rect{}, "hides all of it"},
      {{10, 10, 100, 50}, Rect{}, "is the clip"},
      {{0, 0, 300, 20}, Rect{10, 20, 100, 40}, "covers its top rows"},
      {{0, 45, 300, 20}, Rect{10, 10, 100, 35}, "covers its bottom rows"},
      {{0, 0, 40, 300}, Rect{40, 10, 70, 50}, "covers its left columns"},
      {{90, 0, 40, 300}, Rect{10, 10, 80, 50}, "covers its right columns"},
      {{40, 20, 10, 10}, std::nullopt, "lies inside it: the rest is in pieces"},
      {{0, 0, 40, 20}, std::nullopt, "covers a corner"},
      {{40, 0, 20, 300}, std::nullopt, "cuts it in two"},
      // A scrolling caption in its box: the damage is its old and new bounds, the caption
      // the lower part of it; only the uncovered strip is left.
      {{10, 15, 100, 45}, Rect{10, 10, 100, 5}, "leaves a strip above"},
  };
  for (const auto& c : cases) {
    const auto beside = Beside(clip, c.cover);
    EXPECT_TRUE(Same(beside, c.beside))
        << "a cover that " << c.what << ": " << testing::PrintToString(beside);
  }
}

// The root takes over the children through unique_ptr; the pointers kept here are borrowed and
// valid only while the root lives.
struct Tree {
  Tree() : root("root") {
    // Large enough to hold the boxes used in the cases, so that the root's own edge cuts none of
    // them.
    root.SetBounds({0, 0, 200, 200});
    // The order of adding is the stacking order among the labels: "over" comes second and so lies
    // above "under".
    for (const char* name : {"under", "over"}) {
      auto label = std::make_unique<forms::Label>(name);
      labels.push_back(&static_cast<forms::Label&>(root.Add(std::move(label))));
    }
    panel = &static_cast<forms::Panel&>(root.Add(std::make_unique<forms::Panel>("panel")));
  }
  forms::Panel root;
  std::vector<forms::Label*> labels;  // graphic, opaque unless transparent
  forms::Panel* panel = nullptr;      // windowed, above both labels
};

TEST(PaintWalk, TheCoverIsTheTopMostShowingOpaqueChildThatLeavesOneRectangle) {
  const Rect clip{0, 0, 100, 40};
  const struct {
    Rect under, over, panel;
    bool over_transparent, panel_hidden;
    const char* cover;  // nullptr: none
    // Checked in the row without a cover as well, where an empty rectangle is expected.
    Rect beside;
    const char* what;
  } cases[] = {
      {{0, 0, 100, 40},
       {0, 0, 100, 40},
       {0, 0, 100, 40},
       false,
       false,
       "panel",
       {},
       "windowed children lie above graphic ones"},
      {{0, 0, 100, 40},
       {0, 0, 100, 40},
       {0, 0, 100, 40},
       false,
       true,
       "over",
       {},
       "a hidden child covers nothing"},
      {{0, 0, 100, 40},
       {0, 0, 100, 40},
       {0, 0, 100, 40},
       true,
       true,
       "under",
       {},
       "a transparent child covers nothing"},
      {{0, 10, 100, 30},
       {0, 0, 100, 40},
       {20, 10, 10, 10},
       true,
       false,
       "under",
       {0, 0, 100, 10},
       "a child that would leave pieces is passed over"},
      {{150, 150, 10, 10},
       {20, 10, 10, 10},
       {150, 0, 10, 10},
       false,
       false,
       nullptr,
       {},
       "no child leaves one rectangle"},
  };
  for (const auto& c : cases) {
    // A new tree for each case, so transparency and visibility do not carry over from the one
    // before.
    Tree tree;
    tree.labels[0]->SetBounds(c.under);
    tree.labels[1]->SetBounds(c.over);
    tree.labels[1]->SetTransparent(c.over_transparent);
    tree.panel->SetBounds(c.panel);
    tree.panel->SetVisible(!c.panel_hidden);
    // In the fourth case the panel would leave pieces and "over" is transparent, so the search
    // reaches "under": it covers y 10 to 40 and leaves the strip 0, 0, 100 x 10.
    const auto cover = FindCover(tree.root, clip);
    // No child and a null expected name both become "", so neither null pointer is read.
    EXPECT_EQ(cover.child ? cover.child->Name() : "", std::string_view(c.cover ? c.cover : ""))
        << c.what;
    EXPECT_TRUE(Same(cover.beside, c.beside))
        << c.what << ": " << testing::PrintToString(cover.beside);
  }
}

}  // namespace
