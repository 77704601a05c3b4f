#pragma once
// The application on the accessibility (AT-SPI) bus, for screen readers: ATK objects for its
// forms, controls, menu bar and hint, put on the bus by the ATK bridge, whose GLib main
// context is dispatched from the display's own wait (this is a WaitSource: one thread, one
// poll).
//
//   forms::Accessibility accessibility(app);
//   display->SetWaitSource(&accessibility);
//
// Nothing happens until the first wait, after the first frame is on screen. Then it starts
// to watch the session bus for assistive technology (ScreenReaderWatch: org.a11y.Status
// IsEnabled or ScreenReaderEnabled, followed for as long as the program runs, never waited
// for); the bridge is started when that turns on and stopped when it turns off. With no
// session bus each wait costs one test. While the bridge is up, each wait first brings the
// accessible tree in line with the forms (names, states, values, focus, which forms show) and
// emits the events for what changed, so that a text set twice between two waits is announced
// once; actions ("click") run from a timer of the application, so their handlers run in the
// loop as a click's do.

#include <memory>
#include <span>
#include <vector>

#include "forms/WaitSource.h"

namespace forms {

class Application;

class Accessibility final : public WaitSource {
 public:
  explicit Accessibility(Application& app);
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  void Prepare(std::vector<WaitObject>& objects, int& timeout_ms) override;
  void Dispatch(std::span<const WaitObject> objects) override;

  bool Active() const;  // the bridge is up

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
