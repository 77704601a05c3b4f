/*
 * Judges each press against the single remembered one.
 */
#include "forms/DoubleClickFilter.h"

#include <cstdlib>

namespace forms {

bool DoubleClickFilter::Second(Millis now, const void* target, Point where) {
  const bool second = last_ && last_->target == target && now - last_->time < kDoubleClickMs &&
                      std::abs(where.x - last_->where.x) <= kDoubleClickSlop &&
                      std::abs(where.y - last_->where.y) <= kDoubleClickSlop;
  // Clearing on a second makes presses at 0, 300 and 600 ms first, second, first.
  last_ = second ? std::nullopt : std::optional<Press>(Press{now, target, where});
  return second;
}

}  // namespace forms
