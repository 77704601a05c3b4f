// The scrolling caption on its own box, and both captions of the program as their screens'
// timers and activations drive them.

#include "screens/ScrollingCaption.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/controls/Label.h"
#include "forms/controls/Panel.h"
#include "tests/screens/ProgramFixture.h"

namespace {

TEST(ScrollingCaption, TicksAndRestarts) {
  struct Case {
    int box_height;
    int caption_height;
    int top;
    int after_tick;
  };
  const Case cases[] = {
      {153, 65, 148, 143},  // from the restart position
      {153, 65, -65, -70},  // bottom edge on the box's top edge: moves once more
      {153, 65, -62, -67},  //
      {153, 65, -67, 148},  // wholly above: back to the bottom
      {161, 57, -57, -62},  //
      {161, 57, -59, 156},  //
      {161, 57, 8, 3},      // from the layout position
      {100, 57, -60, 95},   // the restart reads the box's own height
  };
  for (const Case& c : cases) {
    forms::Panel box("box");
    box.SetBounds({0, 0, 300, c.box_height});
    auto& caption = static_cast<forms::Label&>(box.Add(std::make_unique<forms::Label>("caption")));
    caption.SetBounds({8, c.top, 280, c.caption_height});
    ScrollingCaption(box, caption).Tick();
    EXPECT_EQ(caption.Top(), c.after_tick) << "box " << c.box_height << ", top " << c.top;
    ScrollingCaption(box, caption).Restart();
    EXPECT_EQ(caption.Top(), c.box_height - 5);
  }
}

// The caption's tops at `ticks` consecutive ticks of its timer.
std::vector<int> Tops(int first, int ticks) {
  std::vector<int> tops(static_cast<std::size_t>(ticks));
  for (int i = 0; i < ticks; ++i) {
    tops[static_cast<std::size_t>(i)] = first - ScrollingCaption::kStep * i;
  }
  return tops;
}

class CaptionCycles : public ProgramFixture {
 protected:
  // Records the caption's top after each of `ticks` ticks (120 ms apart), from now on.
  void RecordTicks(const forms::Control& caption, int ticks, std::vector<int>& tops) {
    for (int i = 0; i < ticks; ++i) {
      driver_.Advance(ScrollingCaption::kInterval);
      driver_.Then([&caption, &tops] { tops.push_back(caption.Top()); });
    }
  }
};

TEST_F(CaptionCycles, PurposeTextCyclesFromTheBottomOfItsBox) {
  std::vector<int> tops;
  Start();
  driver_.Then([&] { tops.push_back(Form1->Label3->Top()); });  // restarted on activation
  RecordTicks(*Form1->Label3, 44, tops);
  Run();
  std::vector<int> expected = Tops(148, 44);  // 148, 143, ..., 3, -2, ..., -67
  expected.push_back(148);
  EXPECT_EQ(tops, expected);
}

TEST_F(CaptionCycles, ResultCaptionMovesWhileHiddenThenCyclesAfterItsRestart) {
  std::vector<int> hidden;
  std::vector<int> shown;
  Start();
  // Built hidden at start-up, the empty caption moves from its layout top 8 and wraps at -62.
  hidden.push_back(Form3->Label2->Top());
  RecordTicks(*Form3->Label2, 15, hidden);
  driver_.Advance(kFadeIn - 15 * ScrollingCaption::kInterval);
  ClickStartLink();
  driver_.Then([&] { shown.push_back(Form3->Label2->Top()); });
  RecordTicks(*Form3->Label2, 44, shown);
  Run();

  std::vector<int> expected_hidden = Tops(8, 15);  // 8, 3, -2, ..., -62
  expected_hidden.push_back(156);
  EXPECT_EQ(hidden, expected_hidden);
  std::vector<int> expected_shown = Tops(156, 44);  // 156, 151, ..., 1, -4, ..., -59
  expected_shown.push_back(156);
  EXPECT_EQ(shown, expected_shown);
  EXPECT_EQ(Form3->Label2->Text(), "");
}

// Each tick of either caption reaches its window as a copy of the image the caption keeps of
// its pixels, the rows that enter the box included, and at most one strip of five rows (the
// one it uncovers), whatever the caption shows: no pixel of the caption itself is sent again.
// A window sent only that shows exactly the surface's pixels.
TEST_F(CaptionCycles, EachTickIsSentAsACopyOfTheCaptionsImageAndOneStrip) {
  display_.SetKeepShown(true);
  int ticks = 0;
  const auto check_ticks = [&](forms::Form& form, const forms::Control& caption, int count) {
    for (int i = 0; i < count; ++i) {
      driver_.Advance(ScrollingCaption::kInterval);
      driver_.Then([&form, &caption, &ticks] {
        auto* window = dynamic_cast<forms::HeadlessWindow*>(form.Window());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->ShowsSurface()) << "caption at " << caption.Top();
        long fresh = 0;
        const forms::Rect shown = caption.VisibleInClient().Translated(0, form.ClientOrigin().y);
        for (const forms::Rect& r : window->LastFresh()) {
          fresh += long{r.width} * r.height;
          EXPECT_TRUE(r.Intersect(shown).Empty()) << "caption at " << caption.Top();
        }
        long kept = 0;
        for (const forms::Rect& r : window->LastKept()) {
          kept += long{r.width} * r.height;
        }
        EXPECT_EQ(kept, long{shown.width} * shown.height) << "caption at " << caption.Top();
        EXPECT_LE(fresh, long{caption.Width()} * ScrollingCaption::kStep)
            << "caption at " << caption.Top();
        ++ticks;
      });
    }
  };
  Start();
  WaitForStartLink();
  check_ticks(*Form1, *Form1->Label3, 45);
  ClickStartLink();
  check_ticks(*Form3, *Form3->Label2, 45);
  ClickStartButton();
  AnswerAllUnanswered();
  check_ticks(*Form3, *Form3->Label2, 45);  // now with the result text
  Run();
  EXPECT_EQ(ticks, 3 * 45);
  EXPECT_NE(Form3->Label2->Text(), "");
}

}  // namespace
