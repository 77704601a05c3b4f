#include "screens/ScrollingCaption.h"

void ScrollingCaption::Restart() {
  caption_.SetTop(RestartTop());
}

void ScrollingCaption::Tick() {
  const int top = caption_.Top();
  // Strictly below: a caption whose bottom edge lies on the box's top edge moves once more.
  if (top < -caption_.Height()) {
    caption_.SetTop(RestartTop());
  } else {
    caption_.SetTop(top - kStep);
  }
}
