#pragma once
// A caption that creeps up through its box, leaves it at the top and comes back in at the
// bottom. It is a view over two controls of a screen: the box (a panel that clips it) and the
// caption (a fixed-size label inside it). Its only state is the caption's top, so the screen
// keeps nothing apart from what its controls show; the screen's timer calls Tick and its
// activation calls Restart.

#include "forms/Clock.h"
#include "forms/Control.h"

class ScrollingCaption {
 public:
  static constexpr int kStep = 5;           // pixels up per tick
  static constexpr int kRestartMargin = 5;  // rows of the caption showing after a restart
  static constexpr forms::Millis kInterval = 120;

  ScrollingCaption(const forms::Control& box, forms::Control& caption)
      : box_(box), caption_(caption) {}

  // Puts the caption's top edge kRestartMargin rows above the bottom of the box.
  void Restart();
  // One step up; once the caption lies wholly above the box (its top below minus its height),
  // back to the restart position instead.
  void Tick();

 private:
  int RestartTop() const { return box_.Height() - kRestartMargin; }

  const forms::Control& box_;
  forms::Control& caption_;
};
