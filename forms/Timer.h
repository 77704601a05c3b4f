#pragma once
// A periodic timer: a non-visual member of a form (or of the library itself).
//
// Enabling it schedules the first tick one interval later; disabling and enabling it again,
// or changing the interval, restarts the period. Ticks run only from the event loop, each due
// timer at most once per loop turn. Each tick is due one interval after the one before was
// due, however late that one ran, so a timer keeps its schedule; a late tick is not made up:
// when the next due time has passed already, the next tick is one interval after the late one
// ran. An interval of 0 or less never ticks.

#include <functional>
#include <optional>
#include <string_view>

#include "forms/Clock.h"
#include "forms/Component.h"

namespace forms {

class TimerQueue;

class Timer : public Component {
 public:
  using Handler = std::function<void(Timer& sender)>;

  // Registers with `queue` for its whole life; starts disabled.
  Timer(TimerQueue& queue, std::string_view name);
  ~Timer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  Millis Interval() const { return interval_; }
  void SetInterval(Millis interval);
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  std::optional<Millis> Due() const;  // when the next tick falls due, if it will tick

 private:
  friend class TimerQueue;
  void Restart();
  // Sets `property`; when that changes it, an enabled timer starts its period anew.
  template <class V>
  void Change(V& property, V value) {
    if (property == value) {
      return;
    }
    property = value;
    if (enabled_) {
      Restart();
    }
  }
  void Fire(Millis now);  // the tick: reschedules, then runs the handler

  TimerQueue& queue_;
  bool enabled_ = false;
  Millis interval_ = 1000;
  Millis due_ = 0;
  Handler handler_;
};

}  // namespace forms
