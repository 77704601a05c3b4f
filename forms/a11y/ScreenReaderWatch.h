#pragma once
// Whether a screen reader (or any assistive technology) wants the program, as the desktop's
// accessibility bus launcher says (org.a11y.Status IsEnabled or ScreenReaderEnabled), followed
// for as long as the program runs: a screen reader started or stopped later is seen then.
//
// Nothing here waits on a bus. The session bus and the accessibility bus are reached through
// GDBus's asynchronous calls, whose answers come as callbacks of GLib's default main context,
// which the owner dispatches from its own wait; a bus that never answers only means that no
// answer comes. The accessibility bus itself is asked to answer too (its Hello) before the
// watch says "wanted", so that the bridge, which talks to it synchronously, finds it alive.
//
//   ScreenReaderWatch watch([](bool wanted) { ... });
//   if (watch.Start()) { ... dispatch g_main_context_default() from the wait ... }

#include <functional>
#include <memory>

namespace forms {

class ScreenReaderWatch {
 public:
  explicit ScreenReaderWatch(std::function<void(bool wanted)> on_change);
  ~ScreenReaderWatch();
  ScreenReaderWatch(const ScreenReaderWatch&) = delete;
  ScreenReaderWatch& operator=(const ScreenReaderWatch&) = delete;

  // Begins to watch; false when there is nothing to watch (no session bus named in the
  // environment, or no GIO), and then nothing will ever be wanted.
  bool Start();
  bool Wanted() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
