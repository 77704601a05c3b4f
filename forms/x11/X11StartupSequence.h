#pragma once
// The start-up feedback a launcher asked for: a menu or a file manager that starts the
// program with DESKTOP_STARTUP_ID shows a busy cursor or a "starting" entry until the program
// says it has shown its first window. The variable is read once, when the connection opens,
// and removed from the environment, so that nothing the program starts inherits it.
//
// The first normal window carries the sequence's id (_NET_STARTUP_ID); once it is mapped the
// sequence is completed ("remove"), as it is when the program ends before that. The messages
// of the startup-notification protocol are ClientMessage events to the root window, 20 bytes
// of the text each: written here, they need no library of their own loaded at every start.

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace forms {

class X11StartupSequence {
 public:
  // Takes DESKTOP_STARTUP_ID out of the environment; none if it was unset or empty.
  static std::unique_ptr<X11StartupSequence> FromEnvironment(::Display* display, ::Window root,
                                                             Atom utf8_string);
  ~X11StartupSequence();  // completes the sequence if nothing did yet
  X11StartupSequence(const X11StartupSequence&) = delete;
  X11StartupSequence& operator=(const X11StartupSequence&) = delete;

  // The server time of the user's launching click, when the id carries it ("..._TIME<n>"):
  // the first activation request is as recent as that click, not a focus theft.
  Time LaunchTime() const;

  void NameWindow(::Window window);  // the first normal window only
  void Complete();                   // once; later calls do nothing

 private:
  X11StartupSequence(::Display* display, ::Window root, Atom utf8_string, std::string id);
  void Send(const std::string& message) const;

  ::Display* display_;
  ::Window root_;
  Atom utf8_string_;
  Atom startup_id_;
  Atom info_begin_;
  Atom info_;
  std::string id_;
  bool window_named_ = false;
  bool completed_ = false;
};

}  // namespace forms
