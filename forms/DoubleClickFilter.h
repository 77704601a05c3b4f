#pragma once
// The double-click rule, one for the mouse and the keyboard: a press (or an activation by key)
// on the same target as the one before, sooner than kDoubleClickMs after it and within
// kDoubleClickSlop pixels of it, is the second of a double click, which counts nothing, so a
// pupil's habitual double click on a button counts once. A third starts over, as a first.

#include <optional>

#include "forms/Clock.h"
#include "forms/gfx/Geometry.h"

namespace forms {

inline constexpr Millis kDoubleClickMs = 500;
inline constexpr int kDoubleClickSlop = 2;  // pixels either way

class DoubleClickFilter {
 public:
  // Whether a press at `now` on `target` (none: wherever it lands) at `where` is the second of
  // a double click; it becomes the press a next one is measured against unless it is.
  bool Second(Millis now, const void* target, Point where = {});
  void Forget() { last_.reset(); }

 private:
  struct Press {
    Millis time = 0;
    const void* target = nullptr;
    Point where;
  };
  std::optional<Press> last_;
};

}  // namespace forms
