#pragma once
// The start-up feedback a launcher asked for: a menu or a file manager that starts the
// program with DESKTOP_STARTUP_ID shows a busy cursor or a "starting" entry until the program
// says it has shown its first window. The variable is read once, when the connection opens,
// and removed from the environment, so that nothing the program starts inherits it.
//
// The first normal window carries the sequence's id (_NET_STARTUP_ID); once it is mapped the
// sequence is completed ("remove"), as it is when the program ends before that.

#include <X11/Xlib.h>

#include <memory>

struct SnDisplay;
struct SnLauncheeContext;

namespace forms {

class X11StartupSequence {
 public:
  // Takes DESKTOP_STARTUP_ID out of the environment; none if it was unset or empty.
  static std::unique_ptr<X11StartupSequence> FromEnvironment(::Display* display, int screen);
  ~X11StartupSequence();  // completes the sequence if nothing did yet
  X11StartupSequence(const X11StartupSequence&) = delete;
  X11StartupSequence& operator=(const X11StartupSequence&) = delete;

  // The server time of the user's launching click, when the id carries it: the first
  // activation request is as recent as that click, not a focus theft.
  Time LaunchTime() const;

  void NameWindow(::Window window);  // the first normal window only
  void Complete();                   // once; later calls do nothing

 private:
  X11StartupSequence(SnDisplay* display, SnLauncheeContext* context);

  SnDisplay* display_;
  SnLauncheeContext* context_;
  bool window_named_ = false;
  bool completed_ = false;
};

}  // namespace forms
